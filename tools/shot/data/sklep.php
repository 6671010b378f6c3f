<?php
// Koszyk sklepu: suma zamówienia z rabatem.
class Koszyk
{
    private array $pozycje = [];

    public function dodaj(string $nazwa, float $cena, int $ilosc = 1): void
    {
        $this->pozycje[] = ['nazwa' => $nazwa, 'cena' => $cena, 'ilość' => $ilosc];
    }

    public function suma(float $rabat = 0.0): float
    {
        $suma = 0.0;
        foreach ($this->pozycje as $p) {
            $suma += $p['cena'] * $p['ilość'];
        }
        return round($suma * (1 - $rabat), 2);
    }
}

$koszyk = new Koszyk();
$koszyk->dodaj('Żółty długopis', 4.50, 3);
echo "Do zapłaty: " . $koszyk->suma(0.1) . " zł\n";
