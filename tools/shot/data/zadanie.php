<?php
// Kolejka zadań: każde zadanie wie, jak się wykonać.
require_once 'lib/kolejka.php';

class Zadanie
{
    public $nazwa;

    public function __construct($nazwa)
    {
        $this->nazwa = $nazwa;
    }

    public function run()
    {
        echo "Wykonuję: {$this->nazwa}\n";
        return true;
    }
}

$obj = new Zadanie('Wyślij fakturę');
$obj->run();
