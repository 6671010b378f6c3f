// Strings end at the line end; a block comment and a template run to the end.
const a = "no end
const b = 'also none
const c = (1 + [2, 3);
let d = `open template ${a}
/* never closed
function lost() {
