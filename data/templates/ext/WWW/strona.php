<?php
declare(strict_types=1);

$tytul = 'Tytuł strony';

function e(string $tekst): string
{
    return htmlspecialchars($tekst, ENT_QUOTES, 'UTF-8');
}
?>
<!DOCTYPE html>
<html lang="pl">
<head>
  <meta charset="utf-8">
  <title><?= e($tytul) ?></title>
</head>
<body>
  <h1><?= e($tytul) ?></h1>
  <p>Dzisiaj jest <?= e(date('Y-m-d')) ?>.</p>
</body>
</html>
