<?php
// Faktura VAT: pozycje, stawki podatku, podsumowanie i wydruk w formie tekstowej.
declare(strict_types=1);

namespace Sklep\Faktury;

use DateTimeImmutable;
use InvalidArgumentException;

/** Jedna pozycja faktury: towar, ilość, cena netto i stawka VAT. */
final class Pozycja
{
    public function __construct(
        public readonly string $nazwa,
        public readonly float $ilosc,
        public readonly float $cenaNetto,
        public readonly int $stawkaVat = 23,
    ) {
        if ($ilosc <= 0) {
            throw new InvalidArgumentException("Ilość musi być dodatnia: $nazwa");
        }
        if (!in_array($stawkaVat, [0, 5, 8, 23], true)) {
            throw new InvalidArgumentException("Nieznana stawka VAT: $stawkaVat%");
        }
    }

    public function wartoscNetto(): float
    {
        return round($this->ilosc * $this->cenaNetto, 2);
    }

    public function kwotaVat(): float
    {
        return round($this->wartoscNetto() * $this->stawkaVat / 100, 2);
    }

    public function wartoscBrutto(): float
    {
        return $this->wartoscNetto() + $this->kwotaVat();
    }
}

/** Faktura z numerem, datą wystawienia, nabywcą i listą pozycji. */
final class Faktura
{
    /** @var Pozycja[] */
    private array $pozycje = [];

    public function __construct(
        private string $numer,
        private DateTimeImmutable $dataWystawienia,
        private string $nabywca,
    ) {
    }

    public function dodaj(Pozycja $pozycja): self
    {
        $this->pozycje[] = $pozycja;
        return $this;
    }

    /** Sumy netto, VAT i brutto w podziale na stawki. */
    public function podsumowanie(): array
    {
        $stawki = [];
        foreach ($this->pozycje as $p) {
            $s = $stawki[$p->stawkaVat] ?? ['netto' => 0.0, 'vat' => 0.0, 'brutto' => 0.0];
            $s['netto'] += $p->wartoscNetto();
            $s['vat'] += $p->kwotaVat();
            $s['brutto'] += $p->wartoscBrutto();
            $stawki[$p->stawkaVat] = $s;
        }
        ksort($stawki);
        return $stawki;
    }

    public function doZaplaty(): float
    {
        $razem = 0.0;
        foreach ($this->podsumowanie() as $s) {
            $razem += $s['brutto'];
        }
        return round($razem, 2);
    }

    /** Tekst faktury do wydruku, kolumny wyrównane spacjami. */
    public function tekst(): string
    {
        $wiersze = [];
        $wiersze[] = sprintf('Faktura nr %s z dnia %s', $this->numer,
            $this->dataWystawienia->format('Y-m-d'));
        $wiersze[] = 'Nabywca: ' . $this->nabywca;
        $wiersze[] = str_repeat('-', 72);
        $lp = 0;
        foreach ($this->pozycje as $p) {
            $wiersze[] = sprintf('%3d. %-30s %8.2f x %10.2f zł  %2d%%  %10.2f zł',
                ++$lp, $p->nazwa, $p->ilosc, $p->cenaNetto, $p->stawkaVat, $p->wartoscBrutto());
        }
        $wiersze[] = str_repeat('-', 72);
        foreach ($this->podsumowanie() as $stawka => $s) {
            $wiersze[] = sprintf('VAT %2d%%: netto %10.2f zł, podatek %9.2f zł, brutto %10.2f zł',
                $stawka, $s['netto'], $s['vat'], $s['brutto']);
        }
        $wiersze[] = sprintf('Do zapłaty: %.2f zł', $this->doZaplaty());
        return implode("\n", $wiersze) . "\n";
    }
}

// Przykład: faktura za materiały biurowe.
$faktura = (new Faktura('FV/2026/12/041', new DateTimeImmutable('2026-12-14'), 'Biuro Rachunkowe Żuraw'))
    ->dodaj(new Pozycja('Papier A4, ryza 500 arkuszy', 10, 18.90))
    ->dodaj(new Pozycja('Długopis żelowy, niebieski', 24, 3.25))
    ->dodaj(new Pozycja('Segregator A4/75 mm', 12, 7.80))
    ->dodaj(new Pozycja('Kalendarz książkowy 2027', 3, 39.00, 5))
    ->dodaj(new Pozycja('Usługa dostawy', 1, 25.00, 8));

echo $faktura->tekst();
