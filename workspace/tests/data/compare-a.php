<?php
// Lista zamówień sklepu: wczytanie, filtrowanie i wydruk.

function wczytajZamowienia(string $plik): array
{
    $wiersze = file($plik, FILE_IGNORE_NEW_LINES);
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

// Stara wersja wydruku, do usunięcia.
function drukujStaro(array $z): void
{
    print_r($z);
}

function drukuj(array $zamowienia): void
{
    foreach ($zamowienia as [$nr, $klient, $kwota]) {
        echo "$nr: $klient — $kwota zł\n";
    }
}

$zamowienia = wczytajZamowienia('zamowienia.csv');
drukuj(filtruj($zamowienia, 100.0));
