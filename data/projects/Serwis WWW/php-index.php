<?php
// Each page names its title and includes the shared header and footer.
$tytul = 'Strona główna';
require __DIR__ . '/inc/naglowek.php';
?>
<p>Treść strony.</p>
<?php
require __DIR__ . '/inc/stopka.php';
