<?php
// Lista zamówień sklepu: wczytanie, filtrowanie i wydruk.

function wczytajZamowienia(string $plik): array
{
    $wiersze = file($plik, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES);
    return array_map('str_getcsv', $wiersze);
}

function filtruj(array $zamowienia, float $minimum): array
{
    $wynik = [];
    foreach ($zamowienia as $z) {
        if ($z[2] >= $minimum) {
            $wynik[] = $z;
        }
    }
    return $wynik;
}

function drukuj(array $zamowienia): void
{
    foreach ($zamowienia as [$nr, $klient, $kwota]) {
        echo "$nr: $klient — $kwota zł\n";
    }
}

// Suma kwot, pokazywana pod listą.
function suma(array $zamowienia): float
{
    return array_sum(array_column($zamowienia, 2));
}

$zamowienia = wczytajZamowienia('zamowienia.csv');
$wybrane = filtruj($zamowienia, 100.0);
drukuj($wybrane);
echo 'Razem: ' . suma($wybrane) . " zł\n";
