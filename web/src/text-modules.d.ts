// Sources bundled as text (esbuild's text loader).
declare module '*.s' {
  const text: string;
  export default text;
}
