// Generates data/sfiles/js/data.ini: the hand-written sections of js-builtins.txt (the
// ECMAScript built-ins and jQuery, with the sections the JavaScript provider gives a fixed
// role) merged with a section per interface of the Web IDL of the DOM, HTML and their
// companion standards (npm @webref/idl, read with webidl2). A section lists an interface's
// attributes, constants and operations, inherited and mixed-in ones included; constructors
// go to the section "new" and the members of Window also to "window".
//   cd tools/vocab && npm install && node gen_js_data.mjs
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const WebIDL2 = require('webidl2');
const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const idlDir = dirname(require.resolve('@webref/idl/package.json'));
const specs = ['dom', 'html', 'uievents', 'cssom', 'cssom-view', 'xhr', 'fetch', 'url', 'console', 'FileAPI',
  'hr-time'];

// The hand-written sections, in file order.
const sections = new Map();
let current = null;
for (const raw of readFileSync(join(here, 'js-builtins.txt'), 'utf8').split(/\r?\n/)) {
  const line = raw.trim();
  if (!line || line.startsWith(';') || line.startsWith('/')) continue;
  if (line.startsWith('[')) {
    current = line.slice(1, -1);
    if (!sections.has(current)) sections.set(current, []);
    continue;
  }
  sections.get(current).push(line);
}
const handWritten = new Set(sections.keys());

const defs = specs.flatMap((s) => WebIDL2.parse(readFileSync(join(idlDir, `${s}.idl`), 'utf8')));
const interfaces = new Map();  // name -> { inheritance, members, ctors, extAttrs }
const mixins = new Map();
const namespaces = new Map();
const typedefs = new Map();
const enums = new Set();
const dictionaries = new Set();
const callbacks = new Set();
const includes = [];
for (const d of defs) {
  const add = (map) => {
    const entry = map.get(d.name) ?? { inheritance: null, members: [], extAttrs: [] };
    if (d.inheritance) entry.inheritance = d.inheritance;
    entry.members.push(...d.members);
    entry.extAttrs.push(...(d.extAttrs ?? []));
    map.set(d.name, entry);
  };
  if (d.type === 'interface') add(interfaces);
  else if (d.type === 'interface mixin') add(mixins);
  else if (d.type === 'namespace') add(namespaces);
  else if (d.type === 'includes') includes.push(d);
  else if (d.type === 'typedef') typedefs.set(d.name, d.idlType);
  else if (d.type === 'enum') enums.add(d.name);
  else if (d.type === 'dictionary') dictionaries.add(d.name);
  else if (d.type === 'callback' || d.type === 'callback interface') callbacks.add(d.name);
}
for (const inc of includes) {
  const target = interfaces.get(inc.target);
  const mixin = mixins.get(inc.includes);
  if (target && mixin) target.members.push(...mixin.members);
}

const strings = new Set(['DOMString', 'USVString', 'ByteString', 'CSSOMString']);
const numbers = new Set(['byte', 'octet', 'short', 'unsigned short', 'long', 'unsigned long', 'long long',
  'unsigned long long', 'float', 'unrestricted float', 'double', 'unrestricted double', 'bigint',
  'DOMHighResTimeStamp', 'EpochTimeStamp']);

// The section a value of an IDL type has its members in, or a primitive's name.
function typeName(t) {
  if (!t) return 'undefined';
  if (t.union) {
    const names = [...new Set(t.idlType.map(typeName))];
    return names.length === 1 ? names[0] : 'any';
  }
  if (t.generic) {
    if (t.generic === 'Promise') return 'Promise';
    if (t.generic === 'record') return 'Object';
    return 'Array';
  }
  const name = t.idlType;
  if (typeof name !== 'string') return typeName(name);
  if (strings.has(name) || enums.has(name)) return 'String';
  if (numbers.has(name)) return 'Number';
  if (name === 'boolean' || name === 'any' || name === 'undefined') return name;
  if (name === 'object' || dictionaries.has(name)) return 'Object';
  if (name === 'WindowProxy') return 'Window';
  if (callbacks.has(name)) return 'Function';
  if (typedefs.has(name)) return typeName(typedefs.get(name));
  if (interfaces.has(name) || namespaces.has(name) || handWritten.has(name)) return name;
  return 'Object';
}

function params(args) {
  return args.map((a) => (a.variadic ? `...${a.name}` : a.optional ? `[${a.name}]` : a.name)).join(', ');
}

function memberLines(members) {
  const out = [];
  for (const m of members) {
    if (m.special === 'static' || !m.name) continue;
    if (m.type === 'attribute') out.push(`${m.name}@${typeName(m.idlType)}`);
    else if (m.type === 'const') out.push(`${m.name}@Number`);
    else if (m.type === 'operation') out.push(`${m.name}(${params(m.arguments)})@${typeName(m.idlType)}`);
  }
  return out;
}

// An interface's own members first, then those of the interfaces it inherits from.
function flattened(name) {
  const out = [];
  for (let n = name; n && interfaces.has(n); n = interfaces.get(n).inheritance) {
    out.push(...memberLines(interfaces.get(n).members));
  }
  return out;
}

function addTo(section, lines) {
  const list = sections.get(section) ?? [];
  const seen = new Set(list);
  for (const l of lines) if (!seen.has(l)) { seen.add(l); list.push(l); }
  sections.set(section, list);
}

const sorted = (it) => [...it].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
for (const name of sorted(interfaces.keys())) {
  const entry = interfaces.get(name);
  addTo(name, flattened(name));
  const ctors = entry.members.filter((m) => m.type === 'constructor').map((m) => `new ${name}(${params(m.arguments)})`);
  for (const ext of entry.extAttrs) {
    if (ext.name === 'LegacyFactoryFunction' && ext.rhs) ctors.push(`new ${ext.rhs.value}(${params(ext.arguments)})`);
  }
  addTo('new', ctors);
}
for (const name of sorted(namespaces.keys())) {
  addTo(name, memberLines(namespaces.get(name).members));
  addTo('none', [`${name}@${name}`]);
}
addTo('window', flattened('Window'));
for (const [name, list] of sections) if (list.length === 0) sections.delete(name);
// An interface without members has no section: its values offer what objects have.
const primitives = new Set(['any', 'boolean', 'undefined']);
for (const [name, list] of sections) {
  sections.set(name, list.map((line) => {
    const at = line.indexOf('@');
    const type = at < 0 ? '' : line.slice(at + 1);
    return at < 0 || primitives.has(type) || sections.has(type) ? line : `${line.slice(0, at)}@Object`;
  }));
}

const lines = [
  '; JavaScript completion vocabulary. Generated by tools/vocab/gen_js_data.mjs: the ECMAScript',
  '; built-ins and jQuery are hand-written there (js-builtins.txt), the DOM and HTML interfaces',
  `; come from the Web IDL of @webref/idl ${require('@webref/idl/package.json').version}.`,
  '; Entry: name or name(parameters), then "@" and the type of its value; "#" begins a comment.',
];
for (const [name, list] of sections) lines.push(`[${name}]`, ...list);
writeFileSync(join(root, 'data/sfiles/js/data.ini'), lines.join('\r\n') + '\r\n', 'utf8');
console.log(`${sections.size} sections, ${lines.length} lines`);
