<?php
function total(array $items)
{
    foreach
}
