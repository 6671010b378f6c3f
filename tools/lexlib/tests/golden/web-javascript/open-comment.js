const ok = 1;
/* never closed
function lost() {
