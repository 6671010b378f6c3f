#pragma once
// The symbols of the "Wstaw symbol" window, in grid order: the HTML character entity a
// document gets, the form a LaTeX document gets instead (empty: none, and a LaTeX document
// gets nothing), and the character the grid shows.

#include <QChar>
#include <QStringView>

#include <span>

struct SymbolRow {
    QStringView entity;
    QStringView latex;
    QChar shown;
};

std::span<const SymbolRow> SymbolTable();
