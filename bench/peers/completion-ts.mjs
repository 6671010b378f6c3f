// The peer of taldrix-complete javascript: the TypeScript language service's completions
// for a JavaScript file (checkJs off, the ES2020 and DOM declarations) at the same offsets,
// each pass with a new service that reads the file and the declarations first.
//   node completion-ts.mjs FILE OFFSETS [REPEAT]
// Prints the median pass in milliseconds and the entries offered.
import { readFileSync } from 'node:fs';
import ts from 'typescript';

const [file, offsetsFile, repeatArg] = process.argv.slice(2);
const text = readFileSync(file, 'utf8');
const offsets = readFileSync(offsetsFile, 'utf8').split('\n').filter((l) => l.trim()).map(Number);
const repeat = Math.max(1, Number(repeatArg ?? 5));
const name = '/bench/input.js';
const options = { allowJs: true, checkJs: false, noEmit: true, target: ts.ScriptTarget.ES2020,
  lib: ['lib.es2020.d.ts', 'lib.dom.d.ts'] };
const host = {
  getScriptFileNames: () => [name],
  getScriptVersion: () => '1',
  getScriptSnapshot: (f) => {
    const s = f === name ? text : ts.sys.readFile(f);
    return s === undefined ? undefined : ts.ScriptSnapshot.fromString(s);
  },
  getCurrentDirectory: () => '/bench',
  getCompilationSettings: () => options,
  getDefaultLibFileName: (o) => ts.getDefaultLibFilePath(o),
  fileExists: (f) => f === name || ts.sys.fileExists(f),
  readFile: (f) => (f === name ? text : ts.sys.readFile(f)),
};

const times = [];
let entries = 0;
for (let r = 0; r < repeat; r++) {
  const start = process.hrtime.bigint();
  entries = 0;
  const service = ts.createLanguageService(host, ts.createDocumentRegistry());
  for (const offset of offsets) entries += service.getCompletionsAtPosition(name, offset, {})?.entries.length ?? 0;
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);
console.log(`${times[Math.floor(times.length / 2)].toFixed(3)} ${entries}`);
