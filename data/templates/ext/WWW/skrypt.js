'use strict';

document.addEventListener('DOMContentLoaded', () => {
  // Kod uruchamiany po wczytaniu strony.
  const naglowek = document.querySelector('h1');
  if (naglowek) {
    console.log(`Strona: ${naglowek.textContent}`);
  }
});
