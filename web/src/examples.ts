// The examples built into the page (the sources of examples/).
import calculator from '../../examples/calculator.s';
import lampChaser from '../../examples/lamp_chaser.s';
import subroutines from '../../examples/subroutines.s';

export const kExamples: { name: string; text: string }[] = [
  { name: 'lamp_chaser.s', text: lampChaser },
  { name: 'calculator.s', text: calculator },
  { name: 'subroutines.s', text: subroutines },
];
