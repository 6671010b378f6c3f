<!DOCTYPE html>
<html lang="pl">
<head>
  <meta charset="utf-8">
  <title><?= htmlspecialchars($tytul ?? '', ENT_QUOTES, 'UTF-8') ?></title>
  <link rel="stylesheet" href="css/style.css">
</head>
<body>
<header>
  <h1><?= htmlspecialchars($tytul ?? '', ENT_QUOTES, 'UTF-8') ?></h1>
</header>
<main>
