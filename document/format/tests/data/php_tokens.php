<?php
// For each pair of files BEFORE AFTER given, prints one line: "same" when both give the
// same tokens apart from white space (markup outside the blocks compared without its white
// space and quotes), "differs" otherwise; then "parses" or "broken" for AFTER when BEFORE
// parses (a syntax check of PHP's own parser), "-" when BEFORE does not parse either.
function tokens($code) {
    $out = [];
    foreach (token_get_all($code) as $t) {
        if (!is_array($t)) { $out[] = $t; continue; }
        [$id, $text] = $t;
        if ($id === T_WHITESPACE) continue;
        if ($id === T_INLINE_HTML) { $text = preg_replace('/[\s"\']+/', '', strtolower($text)); if ($text === '') continue; }
        elseif ($id === T_COMMENT || $id === T_DOC_COMMENT || $id === T_OPEN_TAG || $id === T_CLOSE_TAG) $text = preg_replace('/\s+/', ' ', trim($text));
        $out[] = token_name($id) . ':' . $text;
    }
    return $out;
}
function parses($code) {
    try { token_get_all($code, TOKEN_PARSE); return true; } catch (ParseError $e) { return false; }
}
for ($i = 1; $i + 1 < $argc; $i += 2) {
    $before = file_get_contents($argv[$i]);
    $after = file_get_contents($argv[$i + 1]);
    echo tokens($before) === tokens($after) ? "same" : "differs", " ";
    echo parses($before) ? (parses($after) ? "parses" : "broken") : "-", "\n";
}
