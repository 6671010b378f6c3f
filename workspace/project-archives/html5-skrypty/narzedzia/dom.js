// Small helpers over the document.
function ustawTekst(id, tekst) {
  const el = document.getElementById(id);
  if (el) {
    el.textContent = tekst;
  }
}
