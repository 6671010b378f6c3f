// Generates data/sfiles/html/html.ini: a section per HTML tag name (npm html-tag-names), a
// key per attribute of that tag (npm html-element-attributes: its own attributes, then the
// global ones and the event handlers), each with the values of html-values.mjs.
//   cd tools/vocab && npm install && node gen_html_ini.mjs
// Both packages are MIT licensed: their notices go to data/sfiles/NOTICE.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { htmlTagNames } from 'html-tag-names';
import { htmlElementAttributes } from 'html-element-attributes';
import { forAll, byElement, eventHandlers, windowEventHandlers } from './html-values.mjs';
import { writeIni, valueList } from './ini-writer.mjs';
import { writeNotice } from './notice.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const globals = htmlElementAttributes['*'];

const sections = [];
for (const tag of htmlTagNames) {
  const own = htmlElementAttributes[tag] ?? [];
  const names = [...own, ...globals, ...eventHandlers];
  if (tag === 'body' || tag === 'frameset') names.push(...windowEventHandlers);
  const keys = [];
  const seen = new Set();
  for (const name of names) {
    if (seen.has(name)) continue;
    seen.add(name);
    const values = byElement[tag]?.[name] ?? forAll[name] ?? [];
    keys.push([name, valueList(values)]);
  }
  sections.push([tag, keys]);
}
writeIni(join(root, 'data/sfiles/html/html.ini'), sections);
writeNotice(root, createRequire(import.meta.url));
console.log(`html.ini: ${sections.length} tags`);
