// Writes a vocabulary INI file the way the editor's data files are kept: UTF-8 with a
// byte-order mark, CR LF line ends, a section header first, no comments.
import { writeFileSync } from 'node:fs';

// sections: array of [name, [[key, value], ...]]
export function writeIni(path, sections) {
  const lines = [];
  const seen = new Set();
  for (const [name, keys] of sections) {
    const folded = name.toLowerCase();
    if (seen.has(folded)) throw new Error(`repeated section ${name}`);
    seen.add(folded);
    if (keys.length === 0) throw new Error(`empty section ${name}`);
    lines.push(`[${name}]`);
    const seenKeys = new Set();
    for (const [key, value] of keys) {
      if (seenKeys.has(key.toLowerCase())) continue;
      seenKeys.add(key.toLowerCase());
      if (/[=\r\n]/.test(key) || /[\r\n]/.test(value)) throw new Error(`bad entry ${name}/${key}`);
      lines.push(`${key}=${value}`);
    }
  }
  writeFileSync(path, '\uFEFF' + lines.join('\r\n') + '\r\n', 'utf8');
}

// Joins values with ";" once each, in the order given, dropping empty ones.
export function valueList(values) {
  const out = [];
  for (const v of values) {
    if (v && !out.includes(v)) out.push(v);
  }
  return out.join(';');
}
