<?php if ($a) { echo "x"; } // c
$h = <<<EOT
 a
 EOT;
?>