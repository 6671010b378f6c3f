<?php
// Koszyk trzymany w sesji: nazwa herbaty => liczba paczek.
session_start();
$_SESSION['koszyk'] ??= [];
