// Scripts of the page; the helpers live in narzedzia/.
document.addEventListener('DOMContentLoaded', () => {
  ustawTekst('stopka', '\u00a9 ' + new Date().getFullYear());
});
