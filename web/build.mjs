// Builds the page into OUT (default build/web): the TypeScript bundled by esbuild into app.js, the page,
// its style and the module's brontium.js and brontium.wasm from MODULE_DIR.
//   node web/build.mjs MODULE_DIR OUT
import { build } from 'esbuild';
import { copyFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [moduleDir, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!moduleDir || !out) {
  console.error('usage: node web/build.mjs MODULE_DIR OUT');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
await build({
  entryPoints: [path.join(here, 'src/main.ts')],
  bundle: true,
  format: 'iife',
  target: 'es2020',
  minify: true,
  sourcemap: true,
  loader: { '.s': 'text' },
  outfile: path.join(out, 'app.js'),
  logLevel: 'warning',
});
for (const file of ['index.html', 'style.css']) copyFileSync(path.join(here, file), path.join(out, file));
for (const file of ['brontium.js', 'brontium.wasm']) copyFileSync(path.join(moduleDir, file), path.join(out, file));
console.log(`The web edition is in ${out}`);
