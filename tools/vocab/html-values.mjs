// Values offered for HTML attributes: the keywords of the enumerated attributes and the
// valid values of boolean attributes as the WHATWG HTML standard defines them, the link
// types, the autofill field names, and the placeholders the editor turns into a colour or
// font picker for the legacy colour and face attributes.
//
// `forAll` applies to an attribute wherever it appears; `byElement` overrides it for one
// element. Only attributes an element has get values.

const referrerPolicy = ['no-referrer', 'no-referrer-when-downgrade', 'same-origin', 'origin',
  'strict-origin', 'origin-when-cross-origin', 'strict-origin-when-cross-origin', 'unsafe-url'];
const targets = ['_blank', '_self', '_parent', '_top'];
const enctypes = ['application/x-www-form-urlencoded', 'multipart/form-data', 'text/plain'];
const methods = ['get', 'post', 'dialog'];
const listTypes = ['1', 'a', 'A', 'i', 'I'];
const bullets = ['disc', 'circle', 'square'];
const cellAlign = ['left', 'center', 'right', 'justify', 'char'];
const vAlign = ['top', 'middle', 'bottom', 'baseline'];
const autofill = ['on', 'off', 'name', 'honorific-prefix', 'given-name', 'additional-name',
  'family-name', 'honorific-suffix', 'nickname', 'username', 'new-password', 'current-password',
  'one-time-code', 'organization-title', 'organization', 'street-address', 'address-line1',
  'address-line2', 'address-line3', 'address-level4', 'address-level3', 'address-level2',
  'address-level1', 'country', 'country-name', 'postal-code', 'cc-name', 'cc-given-name',
  'cc-additional-name', 'cc-family-name', 'cc-number', 'cc-exp', 'cc-exp-month', 'cc-exp-year',
  'cc-csc', 'cc-type', 'transaction-currency', 'transaction-amount', 'language', 'bday',
  'bday-day', 'bday-month', 'bday-year', 'sex', 'url', 'photo', 'tel', 'tel-country-code',
  'tel-national', 'tel-area-code', 'tel-local', 'tel-extension', 'email', 'impp', 'webauthn'];
const hyperlinkRel = ['alternate', 'author', 'bookmark', 'external', 'help', 'license', 'next',
  'nofollow', 'noopener', 'noreferrer', 'opener', 'prev', 'privacy-policy', 'search', 'tag',
  'terms-of-service'];
const linkRel = ['alternate', 'author', 'canonical', 'dns-prefetch', 'expect', 'help', 'icon',
  'license', 'manifest', 'modulepreload', 'next', 'pingback', 'preconnect', 'prefetch', 'preload',
  'prev', 'privacy-policy', 'search', 'stylesheet', 'terms-of-service'];
const formRel = ['external', 'help', 'license', 'next', 'nofollow', 'noopener', 'noreferrer',
  'opener', 'prev', 'search'];
const inputTypes = ['hidden', 'text', 'search', 'tel', 'url', 'email', 'password', 'date', 'month',
  'week', 'time', 'datetime-local', 'number', 'range', 'color', 'checkbox', 'radio', 'file',
  'submit', 'image', 'reset', 'button'];

// Boolean attributes: present or absent; the only non-empty valid value is the name.
const booleans = ['allowfullscreen', 'alpha', 'async', 'autofocus', 'autoplay', 'checked',
  'compact', 'controls', 'declare', 'default', 'defer', 'disabled', 'formnovalidate', 'inert',
  'ismap', 'itemscope', 'loop', 'multiple', 'muted', 'nohref', 'nomodule', 'noresize', 'noshade',
  'novalidate', 'nowrap', 'open', 'playsinline', 'readonly', 'required', 'reversed', 'selected',
  'shadowrootclonable', 'shadowrootdelegatesfocus', 'shadowrootserializable', 'truespeed',
  'typemustmatch'];

export const forAll = {
  ...Object.fromEntries(booleans.map((b) => [b, [b]])),
  // global attributes
  autocapitalize: ['none', 'off', 'sentences', 'on', 'words', 'characters'],
  autocorrect: ['on', 'off'],
  contenteditable: ['true', 'false', 'plaintext-only'],
  dir: ['ltr', 'rtl', 'auto'],
  draggable: ['true', 'false'],
  enterkeyhint: ['enter', 'done', 'go', 'next', 'previous', 'search', 'send'],
  hidden: ['hidden', 'until-found'],
  inputmode: ['none', 'text', 'tel', 'url', 'email', 'numeric', 'decimal', 'search'],
  popover: ['auto', 'manual', 'hint'],
  spellcheck: ['true', 'false'],
  translate: ['yes', 'no'],
  writingsuggestions: ['true', 'false'],
  // element attributes shared by several elements
  as: ['audio', 'document', 'embed', 'fetch', 'font', 'image', 'object', 'script', 'style', 'track',
    'video', 'worker'],
  autocomplete: autofill,
  blocking: ['render'],
  capture: ['user', 'environment'],
  charset: ['utf-8'],
  crossorigin: ['anonymous', 'use-credentials'],
  decoding: ['sync', 'async', 'auto'],
  enctype: enctypes,
  fetchpriority: ['high', 'low', 'auto'],
  formenctype: enctypes,
  formmethod: methods,
  formtarget: targets,
  loading: ['lazy', 'eager'],
  method: methods,
  popovertargetaction: ['toggle', 'show', 'hide'],
  preload: ['none', 'metadata', 'auto'],
  referrerpolicy: referrerPolicy,
  rel: hyperlinkRel,
  shadowrootmode: ['open', 'closed'],
  target: targets,
  valign: vAlign,
  // legacy presentation attributes
  align: ['left', 'center', 'right', 'justify'],
  alink: ['[color]'],
  bgcolor: ['[color]'],
  bordercolor: ['[color]'],
  clear: ['left', 'right', 'all', 'none'],
  color: ['[color]'],
  frameborder: ['1', '0'],
  link: ['[color]'],
  scrolling: ['auto', 'yes', 'no'],
  text: ['[color]'],
  vlink: ['[color]'],
};

export const byElement = {
  area: { shape: ['rect', 'circle', 'poly', 'default'] },
  a: { shape: ['rect', 'circle', 'poly', 'default'] },
  button: {
    type: ['submit', 'reset', 'button'],
    command: ['toggle-popover', 'show-popover', 'hide-popover', 'close', 'request-close',
      'show-modal'],
  },
  caption: { align: ['top', 'bottom', 'left', 'right'] },
  col: { align: cellAlign },
  colgroup: { align: cellAlign },
  font: { face: ['[font]'] },
  form: { autocomplete: ['on', 'off'], rel: formRel },
  hr: { align: ['left', 'center', 'right'] },
  iframe: {
    sandbox: ['allow-downloads', 'allow-forms', 'allow-modals', 'allow-orientation-lock',
      'allow-pointer-lock', 'allow-popups', 'allow-popups-to-escape-sandbox',
      'allow-presentation', 'allow-same-origin', 'allow-scripts', 'allow-top-navigation',
      'allow-top-navigation-by-user-activation', 'allow-top-navigation-to-custom-protocols'],
    align: ['top', 'middle', 'bottom', 'left', 'right'],
  },
  img: { align: ['top', 'middle', 'bottom', 'left', 'right'] },
  input: { type: inputTypes, align: ['top', 'middle', 'bottom', 'left', 'right'] },
  legend: { align: ['top', 'bottom', 'left', 'right'] },
  li: { type: [...listTypes, ...bullets] },
  link: { rel: linkRel, type: ['text/css'] },
  marquee: { behavior: ['scroll', 'slide', 'alternate'], direction: ['left', 'right', 'up', 'down'] },
  meta: {
    'http-equiv': ['content-language', 'content-type', 'default-style', 'refresh', 'set-cookie',
      'x-ua-compatible', 'content-security-policy'],
    name: ['application-name', 'author', 'color-scheme', 'description', 'generator', 'keywords',
      'referrer', 'robots', 'theme-color', 'viewport'],
  },
  object: { align: ['top', 'middle', 'bottom', 'left', 'right'] },
  ol: { type: listTypes },
  script: { type: ['module', 'importmap', 'text/javascript'], language: ['javascript'] },
  style: { type: ['text/css'] },
  table: {
    align: ['left', 'center', 'right'],
    frame: ['void', 'above', 'below', 'hsides', 'lhs', 'rhs', 'vsides', 'box', 'border'],
    rules: ['none', 'groups', 'rows', 'cols', 'all'],
  },
  tbody: { align: cellAlign },
  td: { align: cellAlign, scope: ['row', 'col', 'rowgroup', 'colgroup'] },
  textarea: { wrap: ['soft', 'hard'] },
  tfoot: { align: cellAlign },
  th: { align: cellAlign, scope: ['row', 'col', 'rowgroup', 'colgroup'] },
  thead: { align: cellAlign },
  tr: { align: cellAlign },
  track: { kind: ['subtitles', 'captions', 'descriptions', 'chapters', 'metadata'] },
  ul: { type: bullets },
};

// Event handler content attributes: on every element, and those of the window on body
// and frameset.
export const eventHandlers = ['onabort', 'onauxclick', 'onbeforeinput', 'onbeforematch',
  'onbeforetoggle', 'onblur', 'oncancel', 'oncanplay', 'oncanplaythrough', 'onchange', 'onclick',
  'onclose', 'oncommand', 'oncontextlost', 'oncontextmenu', 'oncontextrestored', 'oncopy',
  'oncuechange', 'oncut', 'ondblclick', 'ondrag', 'ondragend', 'ondragenter', 'ondragleave',
  'ondragover', 'ondragstart', 'ondrop', 'ondurationchange', 'onemptied', 'onended', 'onerror',
  'onfocus', 'onformdata', 'oninput', 'oninvalid', 'onkeydown', 'onkeypress', 'onkeyup', 'onload',
  'onloadeddata', 'onloadedmetadata', 'onloadstart', 'onmousedown', 'onmouseenter',
  'onmouseleave', 'onmousemove', 'onmouseout', 'onmouseover', 'onmouseup', 'onpaste', 'onpause',
  'onplay', 'onplaying', 'onprogress', 'onratechange', 'onreset', 'onresize', 'onscroll',
  'onscrollend', 'onsecuritypolicyviolation', 'onseeked', 'onseeking', 'onselect',
  'onslotchange', 'onstalled', 'onsubmit', 'onsuspend', 'ontimeupdate', 'ontoggle',
  'onvolumechange', 'onwaiting', 'onwheel'];
export const windowEventHandlers = ['onafterprint', 'onbeforeprint', 'onbeforeunload',
  'onhashchange', 'onlanguagechange', 'onmessage', 'onmessageerror', 'onoffline', 'ononline',
  'onpagehide', 'onpagereveal', 'onpageshow', 'onpageswap', 'onpopstate', 'onrejectionhandled',
  'onstorage', 'onunhandledrejection', 'onunload'];
