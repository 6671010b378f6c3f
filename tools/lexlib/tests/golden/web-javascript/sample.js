#!/usr/bin/env node
/* Block comment
   over two lines */
// #region Helpers
import { load } from "./data.js";
const s1 = "double \"quoted\" \x41\
continued", s2 = 'single \'q\'', t = `template ${s1}
second line`;
const re = /ab+c[/\]]\/x/gi, ratio = total / count / 2;
if (re.test(s1)) console.log(/^\d+$/.exec(t));
const nums = [0xFF_FF, 0b1010, 0o17, 1_000n, 3.14, .5e-3, 2e10, 7];
// #endregion

function add(a, b = { x: 1 }) {
  return a + b.x;
}

const mul = function (a, b) { return a * b; };
const neg = (a) => { return -a; };
const later = async (url) => { await fetch(url); };
const twice = x => { return x * 2; };

class Shape extends Base.Item {
  #size = 0;
  area(scale) {
    return this.#size * scale;
  }
  static default() { return new Shape(); }
}

obj.default = obj.class ?? null;
label: for (let i = 0; i < 3; i++) { if (i) continue label; }
