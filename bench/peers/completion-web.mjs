// The peer of taldrix-complete: the HTML and CSS language services' doComplete at the same
// offsets of the same file, each pass parsing the document first as the services need.
//   node completion-web.mjs html|css FILE OFFSETS [REPEAT]
// Prints the median pass in milliseconds and the entries offered.
import { readFileSync } from 'node:fs';
import { getLanguageService } from 'vscode-html-languageservice';
import { getCSSLanguageService } from 'vscode-css-languageservice';
import { TextDocument } from 'vscode-languageserver-textdocument';

const [lang, file, offsetsFile, repeatArg] = process.argv.slice(2);
const text = readFileSync(file, 'utf8');
const offsets = readFileSync(offsetsFile, 'utf8').split('\n').filter((l) => l.trim()).map(Number);
const repeat = Math.max(1, Number(repeatArg ?? 5));
const doc = TextDocument.create(`file:///bench.${lang}`, lang, 1, text);

const times = [];
let entries = 0;
for (let r = 0; r < repeat; r++) {
  const start = process.hrtime.bigint();
  entries = 0;
  if (lang === 'html') {
    const service = getLanguageService();
    const parsed = service.parseHTMLDocument(doc);
    for (const offset of offsets) entries += service.doComplete(doc, doc.positionAt(offset), parsed).items.length;
  } else {
    const service = getCSSLanguageService();
    const sheet = service.parseStylesheet(doc);
    for (const offset of offsets) entries += service.doComplete(doc, doc.positionAt(offset), sheet).items.length;
  }
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);
console.log(`${times[Math.floor(times.length / 2)].toFixed(3)} ${entries}`);
