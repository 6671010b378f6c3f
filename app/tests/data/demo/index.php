<?php
// Strona główna sklepu: lista herbat z cenami.
require 'koszyk.php';

$herbaty = [
    'Zielona z jaśminem' => 18.50,
    'Czarna z żurawiną' => 15.00,
    'Biała – pierwszy zbiór' => 32.90,
];
?>
<!DOCTYPE html>
<html lang="pl">
<head>
  <meta charset="utf-8">
  <title>Sklep z herbatą</title>
  <link rel="stylesheet" href="css/style.css">
</head>
<body>
  <h1>Nasze herbaty</h1>
  <ul>
<?php foreach ($herbaty as $nazwa => $cena): ?>
    <li><?= htmlspecialchars($nazwa) ?> — <?= number_format($cena, 2, ',', ' ') ?> zł</li>
<?php endforeach; ?>
  </ul>
</body>
</html>
