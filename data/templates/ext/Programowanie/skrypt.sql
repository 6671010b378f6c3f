-- Opis skryptu

CREATE TABLE osoby (
    id INTEGER PRIMARY KEY,
    imie VARCHAR(50) NOT NULL,
    nazwisko VARCHAR(80) NOT NULL,
    urodzony DATE
);

INSERT INTO osoby (id, imie, nazwisko, urodzony) VALUES
    (1, 'Jan', 'Kowalski', '1980-05-17'),
    (2, 'Anna', 'Nowak', '1992-11-03');

SELECT imie, nazwisko
FROM osoby
WHERE urodzony >= '1990-01-01'
ORDER BY nazwisko;
