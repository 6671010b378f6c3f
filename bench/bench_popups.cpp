// A 50 000-entry completion list filtered and placed again for every typed character, beside
// Qt's own filtering list (QSortFilterProxyModel over a QStringListModel in a QListView with
// uniform rows) on the same names and the same keystrokes. Both lists are shown on the
// offscreen platform; one iteration is one keystroke.
//   build-bench/bench/bench_popups

#include "editing/popups/ecFormattedPopupList.h"
#include "editor/ecSyntMemo.h"

#include <QApplication>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int EntryCount = 50000;

QStringList Names()
{
    QStringList names;
    names.reserve(EntryCount);
    for (int i = 0; i < EntryCount; ++i)
        names << QStringLiteral("name%1").arg(i, 5, 10, QLatin1Char('0'));
    return names;
}

// Completion entries as language providers write them: style, image, kind, column, name.
QStringList DisplayNames(const QStringList& names)
{
    QStringList display;
    display.reserve(names.size());
    for (const QString& n : names)
        display << QStringLiteral("\\s2\\function \\tl\\\\s1\\") + n;
    return display;
}

// The typed prefixes, growing then shrinking back: every step is one keystroke.
const QString Keystrokes[] = {QStringLiteral("n"),       QStringLiteral("na"),     QStringLiteral("nam"),
                              QStringLiteral("name"),    QStringLiteral("name4"),  QStringLiteral("name49"),
                              QStringLiteral("name4"),   QStringLiteral("name"),   QStringLiteral("nam"),
                              QStringLiteral("na")};

class PrefixList : public TFormattedSyntMemoPopupList {
public:
    QString prefix;

protected:
    bool ApplyFilter() override
    {
        ComplRender()->ClearIndex();
        for (int i = 0; i < Items().size(); ++i)
            if (Items().at(i).startsWith(prefix))
                ComplRender()->AddIndex(i);
        return ComplRender()->VisibleCount() > 0;
    }
};

void BM_Ours_FilterAndPlacePerKeystroke(benchmark::State& state)
{
    TSyntaxMemo memo;
    memo.resize(400, 300);
    memo.show();
    memo.setFocus();
    PrefixList list;
    list.SetSyntMemo(&memo);
    list.SetFixedItemHeight(true);
    list.SetAutoSize(true);
    const QStringList names = Names();
    list.SetItems(names);
    list.SetDisplayItems(DisplayNames(names));
    list.ShowPopup(TCaretPos{0, 0});
    if (!list.Visible()) {
        state.SkipWithError("the list did not open");
        return;
    }
    size_t step = 0;
    for (auto _ : state) {
        list.prefix = Keystrokes[step++ % std::size(Keystrokes)];
        list.UpdatePopup();
        benchmark::DoNotOptimize(list.ListBox()->Count());
    }
    list.CloseUp(false);
}
BENCHMARK(BM_Ours_FilterAndPlacePerKeystroke)->Unit(benchmark::kMillisecond);

void BM_Qt_ProxyFilterPerKeystroke(benchmark::State& state)
{
    QStringListModel model(Names());
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&proxy);
    view.resize(300, 200);
    view.show();
    size_t step = 0;
    for (auto _ : state) {
        proxy.setFilterRegularExpression(
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(Keystrokes[step++ % std::size(Keystrokes)])));
        if (proxy.rowCount() > 0)
            view.setCurrentIndex(proxy.index(0, 0));
        view.doItemsLayout();
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}
BENCHMARK(BM_Qt_ProxyFilterPerKeystroke)->Unit(benchmark::kMillisecond);

// The first opening: every entry parsed and measured once.
void BM_Ours_OpenFiftyThousand(benchmark::State& state)
{
    TSyntaxMemo memo;
    memo.resize(400, 300);
    memo.show();
    const QStringList names = Names();
    const QStringList display = DisplayNames(names);
    for (auto _ : state) {
        PrefixList list;
        list.SetSyntMemo(&memo);
        list.SetFixedItemHeight(true);
        list.SetAutoSize(true);
        list.SetItems(names);
        list.SetDisplayItems(display);
        list.ShowPopup(TCaretPos{0, 0});
        benchmark::DoNotOptimize(list.Visible());
        list.CloseUp(false);
    }
}
BENCHMARK(BM_Ours_OpenFiftyThousand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
