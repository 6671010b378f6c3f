// Generates data/sfiles/css/css.ini: a section per CSS property of npm mdn-data (CC0; no
// vendor-prefixed or obsolete ones), its key "values" holding the keywords its value syntax
// allows (followed through the named value types), the editor's placeholders for the
// value types that take a colour, font, number or percentage, and the CSS-wide keywords.
//   cd tools/vocab && npm install && node gen_css_ini.mjs
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { writeIni, valueList } from './ini-writer.mjs';

const require = createRequire(import.meta.url);
const properties = require('mdn-data/css/properties.json');
const syntaxes = require('mdn-data/css/syntaxes.json');
const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Value types that stand for a picker or a typed-in amount rather than for keywords.
const placeholders = {
  color: ['[color]', 'currentcolor', 'transparent'],
  'family-name': ['[font]'],
  number: ['[number]'],
  integer: ['[number]'],
  length: ['[number]'],
  'length-percentage': ['[number]', '[percent]'],
  percentage: ['[percent]'],
  'alpha-value': ['[number]', '[percent]'],
  'opacity-value': ['[number]', '[percent]'],
  angle: ['[number]'],
  time: ['[number]'],
  flex: ['[number]'],
  resolution: ['[number]'],
  frequency: ['[number]'],
};
const cssWide = ['inherit', 'initial', 'unset', 'revert', 'revert-layer'];

// Collects the keywords and placeholders of a value syntax: identifiers that are not
// function names, and the named types (<name>, <'property'>) followed recursively.
function collect(syntax, out, seen) {
  const token = /<'([^'>]+)'>|<([a-zA-Z0-9-]+)(\(\))?(?:\s*\[[^\]]*\])?>|([a-zA-Z][a-zA-Z0-9-]*)(\()?/g;
  for (let m; (m = token.exec(syntax)); ) {
    const [, propRef, typeRef, typeIsFunction, keyword, keywordIsFunction] = m;
    if (propRef) {
      follow(`'${propRef}'`, properties[propRef]?.syntax, out, seen);
    } else if (typeRef) {
      if (typeIsFunction) continue;
      if (placeholders[typeRef]) {
        out.push(...placeholders[typeRef]);
        continue;
      }
      follow(typeRef, syntaxes[typeRef]?.syntax, out, seen);
    } else if (keyword && !keywordIsFunction) {
      out.push(keyword.toLowerCase());
    }
  }
}

function follow(name, syntax, out, seen) {
  if (!syntax || seen.has(name)) return;
  seen.add(name);
  collect(syntax, out, seen);
}

const sections = [];
for (const name of Object.keys(properties).sort()) {
  const p = properties[name];
  if (name.startsWith('-') || p.status === 'obsolete') continue;
  const found = [];
  collect(p.syntax, found, new Set());
  const marks = found.filter((v) => v.startsWith('['));
  const words = found.filter((v) => !v.startsWith('['));
  sections.push([name, [['values', valueList([...marks, ...words, ...cssWide])]]]);
}
writeIni(join(root, 'data/sfiles/css/css.ini'), sections);
console.log(`css.ini: ${sections.length} properties`);
