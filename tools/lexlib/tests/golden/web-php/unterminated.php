<?php
function open($a) {
    $s = "never closed
    /* nor this
