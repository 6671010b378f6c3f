// Plug-in windows built from definition files over the fake script host: which forms are
// built and where their components go, the messages of bad definitions, the properties
// scripts reach on every kind, the event functions and their results, and scripts that
// never end or are interrupted by the user.

#include "engine/ecStringList.h"
#include "scripting/forms/FormControls.h"
#include "scripting/forms/mRekord.h"
#include "scripting/testing/FakeScriptHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes XML definitions into the fake host's folder, has TfRekord turn them into Qt windows, and
// compares the widgets, messages and script output with expected values. The usual path runs from
// script() and definition() through write() to build(), after which control() looks up widgets and
// call() runs a script function. Both dereference form, so a window must have been created first.
// The host lives as long as the fixture, so its messages and output pile up across several builds
// of one test unless the test clears them.
class PluginForm : public ::testing::Test {
protected:
    // Stores the text as UTF-8, so Polish letters survive, and replaces an older file of the same
    // name. The QFile closes when the function returns, so the bytes are on disk before a caller
    // hands the path on.
    QString write(const QString& name, const QString& text)
    {
        const QString path = QDir(host.Folder()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    // A definition file holding one forms group with a form named "okno".
    QString definition(const QString& formBody, const QString& formAttributes = {})
    {
        // The counter is raised first, giving def1.xml, def2.xml and so on, so a later definition
        // never overwrites an earlier one of the same test. Both values go into one arg() call,
        // which leaves a "%1" inside the form body as it is instead of filling it in.
        return write(QStringLiteral("def%1.xml").arg(++files),
                     QStringLiteral("<plugin><forms><form name=\"okno\" %1>%2</form></forms></plugin>")
                         .arg(formAttributes, formBody));
    }
    // Wraps bare Pascal declarations in a unit header and a closing "end.", so callers pass only
    // variables and functions. The CDATA section lets the source use < and & unescaped; the text
    // itself must not contain "]]>".
    static QString script(const QString& text)
    {
        return QStringLiteral("<script><![CDATA[unit okno;\n") + text + QStringLiteral("\nend.]]></script>");
    }
    // Builds the form "okno" of File; false when CreateForm said so.
    bool build(const QString& file, const QString& name = QStringLiteral("okno"))
    {
        // Every call replaces the previous window, so pointers taken from control() earlier are
        // dead afterwards. Exceptions from CreateForm pass through, and form then still holds the
        // new window.
        form = std::make_unique<TfRekord>();
        return form->CreateForm(file, QString(), name);
    }
    template <class T = TFormControl>
    T* control(const QString& name)
    {
        // Gives null both for an unknown name and for a component of another kind, which is why
        // absence can be tested with EXPECT_FALSE.
        return qobject_cast<T*>(form->FindComponentByName(name));
    }
    // Collects the bodies of all messages since the test began, not just those of the latest
    // build, so expected counts are cumulative.
    QStringList errors() const
    {
        QStringList out;
        for (const auto& m : host.App.messages)
            out << m.body;
        return out;
    }
    QString call(const QString& function) { return form->WykonajKod(function, true); }

    // Declared before form, and therefore destroyed after it: the window never outlives the host
    // it runs on.
    FakeScriptHost host;
    std::unique_ptr<TfRekord> form;
    int files = 0;
};

TEST_F(PluginForm, EveryFormsGroupHoldingTheNameBuildsIntoOneWindow)
{
    // Names match without regard to case. The first group has two matches, EXPORT and export, and
    // only the first of them counts; the second group adds its own match to the same window. The
    // form under <inne> lies outside any forms group and is ignored.
    const QString file = write(QStringLiteral("two.xml"), QStringLiteral(R"(<plugin>
        <forms><form name="inny"><components><edit name="eInny"/></components></form>
               <form name="EXPORT" caption="Eksport"><components><edit name="ePierwszy"/></components></form>
               <form name="export"><components><edit name="ePominiety"/></components></form></forms>
        <forms><form name="Export" width="600">)") + script(QStringLiteral(
        "var N: Integer;\nfunction foncreate: string; begin N := N + 1; WriteLn('create ', N); end;")) + QStringLiteral(R"(
               <components><edit name="eDrugi"/></components></form></forms>
        <inne><form name="export"><components><edit name="eObcy"/></components></form></inne>
    </plugin>)"));
    ASSERT_TRUE(build(file, QStringLiteral("Export")));
    EXPECT_EQ(form->fFormName, QStringLiteral("export"));
    EXPECT_EQ(form->fSRCFile, file);
    EXPECT_TRUE(control(QStringLiteral("ePierwszy")));
    EXPECT_TRUE(control(QStringLiteral("eDrugi")));
    for (const char* absent : {"eInny", "ePominiety", "eObcy"})
        EXPECT_FALSE(control(QString::fromLatin1(absent))) << absent;
    // The caption comes from the first group and the width from the second: a later form adds its
    // attributes without wiping those it does not mention.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Eksport"));
    EXPECT_EQ(form->width(), 600);
    // N starts at 0, so "create 1" shows that foncreate ran once for the whole window, not once
    // per group.
    EXPECT_EQ(host.Output, QStringLiteral("create 1\n"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

TEST_F(PluginForm, MissingFilesAndFormsFailWithTheirOwnReport)
{
    EXPECT_FALSE(build(QDir(host.Folder()).filePath(QStringLiteral("brak.xml"))));
    // A file that does not exist yields false without a message; only a readable file lacking the
    // form is reported.
    EXPECT_TRUE(errors().isEmpty());

    const QString file = definition(QString());
    EXPECT_FALSE(build(file, QStringLiteral("Inne")));
    ASSERT_EQ(errors().size(), 1);
    // The message quotes the name in lower case, "inne", although "Inne" was asked for.
    EXPECT_EQ(errors()[0], QStringLiteral("Nie udało się utworzyć okna. Brak definicji \"inne\" w pliku \"") + file +
                               QStringLiteral("\"."));

    // Not XML at all, and a file cut short: no form, the same message, no crash.
    for (const char* text : {"\x01\x02 to nie jest XML", "<plugin><forms><form name=\"okno\"><components><edit"})
        build(write(QStringLiteral("zly.xml"), QString::fromLatin1(text)));
    // One message is left from the "Inne" case, so two or more means that the damaged files added
    // at least one.
    EXPECT_GE(errors().size(), 2u);
}

TEST_F(PluginForm, DefaultTopsFollowTheHeaderAndTheReportedHeights)
{
    const QString components = QStringLiteral(R"(<components>
        <edit name="a" height="21"/><panel name="b" height="0"/><panel name="c" height="100"/><edit name="d" top="400"/>
        <nieznany/><page name="zla"/><edit name="e"/></components>)");
    ASSERT_TRUE(build(definition(components)));
    // The first default top lies 10 below the header, which is 49 high. Each next one adds the
    // previous height and a gap of 10: 59 + 21 + 10 = 90 for b, 90 + 0 + 10 = 100 for c, and 100 +
    // 100 + 10 = 210 for the component after it.
    EXPECT_EQ(control(QStringLiteral("a"))->y(), 59);
    EXPECT_EQ(control(QStringLiteral("b"))->y(), 90);
    EXPECT_EQ(control(QStringLiteral("c"))->y(), 100);
    // A component's own top moves none after it; an element that builds nothing reports
    // no height, so the last reported one (d's 21) counts again.
    EXPECT_EQ(control(QStringLiteral("d"))->y(), 400);
    // From 210 the running top moves by 31 for d, for the unknown element and for the misplaced
    // page, which gives 303.
    EXPECT_EQ(control(QStringLiteral("e"))->y(), 210 + 21 + 10 + 21 + 10 + 21 + 10);
    EXPECT_EQ(control(QStringLiteral("a"))->x(), 10);
    // Only the page outside a pagecontrol is reported; the unknown element passes silently. This
    // is checked before the second build, which reads the same components and would report the
    // page again.
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Obiekt PAGE może być tylko wewnątrz obiektu PAGECONTROL!")});

    ASSERT_TRUE(build(definition(components, QStringLiteral("title_visible=\"false\""))));
    EXPECT_FALSE(form->Naglowek->Visible());
    // With the header hidden its 49 pixels are not reserved, and the first top is the bare gap of
    // 10.
    EXPECT_EQ(control(QStringLiteral("a"))->y(), 10);
}

TEST_F(PluginForm, BadNamesAreSkippedAndMissingOnesGenerated)
{
    ASSERT_TRUE(build(definition(QStringLiteral(R"(<components>
        <edit name="eJeden"/><edit name="EJEDEN"/><edit name="1zly"/><edit name="btnOK"/><label caption="x"/><label/>
        </components>)"))));
    // EJEDEN differs from eJeden only in case and so counts as a repeat, 1zly begins with a digit,
    // and btnOK is already taken by the window's own button. The two labels without a name raise
    // no message.
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("Nieprawidłowa lub powtórzona nazwa komponentu: \"EJEDEN\""),
                                     QStringLiteral("Nieprawidłowa lub powtórzona nazwa komponentu: \"1zly\""),
                                     QStringLiteral("Nieprawidłowa lub powtórzona nazwa komponentu: \"btnOK\"")}));
    QStringList generated;
    for (TFormLabel* l : form->findChildren<TFormLabel*>())
        generated << l->objectName();
    ASSERT_EQ(generated.size(), 2);
    EXPECT_TRUE(generated[0].startsWith(QStringLiteral("BITM")));
    // A generated name is the four letters BITM and a number. Only the step of 1 between
    // neighbours is checked, not the starting number.
    EXPECT_EQ(generated[1].mid(4).toInt(), generated[0].mid(4).toInt() + 1);
    EXPECT_EQ(form->FindComponentByName(QStringLiteral("BTNOK")), form->btnOK);

    // A script renaming a control is held to the same rule.
    form->ScriptBody = QStringLiteral("function Zmien: string; begin eJeden.Name := 'btnAnuluj'; end;");
    EXPECT_THROW(call(QStringLiteral("Zmien")), PascalRunError);
    // The refused assignment raises an error in the script and leaves the old name in place, so
    // the control can still be found by it.
    EXPECT_EQ(control(QStringLiteral("eJeden"))->objectName(), QStringLiteral("eJeden"));
}

TEST_F(PluginForm, GeometryIsClampedAndBadNumbersTakeDefaults)
{
    // A number out of range is clamped: width -5 becomes 0, left -99999 becomes -32767 and width
    // 40000 becomes 32767. Text that is no number, is empty or does not fit an integer, such as
    // 99999999999, takes the default instead: left 10, top 59, width 121, height 21.
    const struct {
        const char* attributes;
        QRect expected;
    } cases[] = {
        {R"(left="5" top="6" width="-5" height="99999999999")", QRect(5, 6, 0, 21)},
        {R"(left="-99999" top="99999" width="40000" height="abc")", QRect(-32767, 32767, 32767, 21)},
        {R"(left="x" width="")", QRect(10, 59, 121, 21)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(build(definition(QStringLiteral("<components><edit name=\"e\" %1/></components>")
                                         .arg(QString::fromLatin1(c.attributes)))));
        EXPECT_EQ(control(QStringLiteral("e"))->geometry(), c.expected) << c.attributes;
    }
    ASSERT_TRUE(build(definition(QString(), QStringLiteral("width=\"-5\" height=\"99999999999\""))));
    // The window follows the same two rules: -5 is clamped, while the oversized height falls back
    // to the default 342. The width is compared loosely, since a top-level window may not take a
    // width of exactly 0.
    EXPECT_LE(form->width(), 1);
    EXPECT_EQ(form->height(), 342);
}

TEST_F(PluginForm, DeepNestingIsCutOnceWithAMessage)
{
    QString nested;
    for (int i = 0; i < 200; ++i)
        nested += QStringLiteral("<panel name=\"p%1\">").arg(i);
    for (int i = 0; i < 200; ++i)
        nested += QStringLiteral("</panel>");
    ASSERT_TRUE(build(definition(QStringLiteral("<components>") + nested + QStringLiteral("</components>"))));
    // Panels p0 to p63 make 64 levels, so p64 is the first one dropped. The 136 levels left out
    // produce a single message between them.
    EXPECT_TRUE(control(QStringLiteral("p63")));
    EXPECT_FALSE(control(QStringLiteral("p64")));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains(QStringLiteral("64"))) << errors()[0].toStdString();
}

TEST_F(PluginForm, ManyComponentsAndItemsAreBuilt)
{
    QString many;
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("<label caption=\"%1\"/>").arg(i);
    QStringList items;
    for (int i = 0; i < 100000; ++i)
        items << QString::number(i);
    ASSERT_TRUE(build(definition(QStringLiteral("<components>%1<combobox name=\"cb\" items=\"%2\" itemindex=\"99999\"/></components>")
                                     .arg(many, items.join(u'|')))));
    // Every label moves the running top by at least the gap of 10, so 10000 of them would pass
    // 100000 without the limit checked below.
    EXPECT_EQ(form->findChildren<TFormLabel*>().size(), 10000);
    auto* cb = control<TFormComboBox>(QStringLiteral("cb"));
    ASSERT_TRUE(cb);
    EXPECT_EQ(cb->Box()->count(), 100000);
    // Item 99999 is the last of the 100000, so the index attribute must be applied after the items
    // are in the list.
    EXPECT_EQ(cb->Text(), QStringLiteral("99999"));
    // The running top stops at the largest position instead of wrapping round.
    EXPECT_EQ(cb->y(), 32767);
}

TEST_F(PluginForm, ComboBoxesTakeItemsThenTextThenIndex)
{
    ASSERT_TRUE(build(definition(QStringLiteral(R"(<components>
        <combobox name="a" items="a|b|c" itemindex="1"/>
        <combobox name="b" items="x||y|" text="wpisany"/>
        <combobox name="c" items="x|y" text="y" dropdownlist="true"/>
        <combobox name="d" items="x|y" text="nie ma" dropdownlist="True"/></components>)"))));
    EXPECT_EQ(control(QStringLiteral("a"))->Text(), QStringLiteral("b"));
    // Empty parts between and after the separators are kept: "x||y|" gives four items, two of them
    // empty.
    EXPECT_EQ(control(QStringLiteral("b"))->Items()->Strings(), (QStringList{"x", "", "y", ""}));
    EXPECT_EQ(control(QStringLiteral("b"))->Text(), QStringLiteral("wpisany"));
    // The typed text matches no item, so it stays in the edit field while the index reads -1.
    EXPECT_EQ(control(QStringLiteral("b"))->ItemIndex(), -1);
    EXPECT_FALSE(control<TFormComboBox>(QStringLiteral("c"))->Box()->isEditable());
    // Only the exact word "true" makes a list-only box.
    EXPECT_TRUE(control<TFormComboBox>(QStringLiteral("d"))->Box()->isEditable());
}

TEST_F(PluginForm, ImagesReadOnlyExistingPictures)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = QDir(host.Folder()).filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(png));
    const QString notPicture = write(QStringLiteral("nie.png"), QStringLiteral("tekst"));
    // Four sources: a real picture, a path that does not exist, a text file with a picture's
    // extension, and a folder. With autosize only the first changes its control's size; the others
    // keep the default 105 by 105 and raise no message.
    ASSERT_TRUE(build(definition(QStringLiteral(R"(<components>
        <image name="jest" src="%1" autosize="true"/><image name="brak" src="%2" autosize="true"/>
        <image name="zly" src="%3" autosize="true"/><image name="katalog" src="%4" autosize="true"/></components>)")
                                     .arg(png, png + QStringLiteral(".brak"), notPicture, host.Folder()))));
    EXPECT_EQ(control(QStringLiteral("jest"))->size(), QSize(8, 6));
    for (const char* name : {"brak", "zly", "katalog"})
        EXPECT_EQ(control(QString::fromLatin1(name))->size(), QSize(105, 105)) << name;
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(PluginForm, ScriptsReachEveryKindsPublishedProperties)
{
    ASSERT_TRUE(build(definition(script(QStringLiteral(R"(
function Czytaj: string;
begin
  Result := pPanel.Caption + '|' + lEtykieta.Caption + '|' + bPrzycisk.Caption + '|' + chPole.Caption + '|' +
    eEdycja.Text + '|' + cbLista.Text + '|' + IntToStr(cbLista.ItemIndex) + '|' + IntToStr(cbLista.Items.Count) + '|' +
    gbGrupa.Caption + '|' + tsPierwsza.Caption + '|' + IntToStr(eEdycja.Left) + ',' + IntToStr(eEdycja.Top) + ',' +
    IntToStr(eEdycja.Width) + ',' + IntToStr(eEdycja.Height) + '|' + eEdycja.Name;
  if chPole.Checked then Result := Result + '|zaznaczone';
  if not bPrzycisk.Enabled then Result := Result + '|wyłączony';
  if not tsDruga.Visible then Result := Result + '|ukryta';
end;

function Zmien: string;
begin
  pPanel.Caption := 'Panel2'; lEtykieta.Caption := 'Etykieta2'; bPrzycisk.Caption := 'Przycisk2';
  chPole.Caption := 'Pole2'; chPole.Checked := True; eEdycja.Text := 'zażółć';
  cbLista.Items.Add('trzy'); cbLista.ItemIndex := 2; gbGrupa.Caption := 'Grupa2';
  tsPierwsza.Caption := 'Pierwsza2'; tsDruga.Visible := False;
  bPrzycisk.Enabled := False; bPrzycisk.Hint := 'podpowiedź'; bPrzycisk.Tag := 7;
  eEdycja.Left := 20; eEdycja.Top := 30; eEdycja.Width := 99999; eEdycja.Height := -4;
  lEtykieta.Visible := False;
  Result := lEtykieta.Text + IntToStr(lEtykieta.ItemIndex);
  if lEtykieta.Items = nil then Result := Result + 'brak';
  lEtykieta.Checked := True; lEtykieta.Text := 'bez skutku';
end;
)")) + QStringLiteral(R"(<components>
        <panel name="pPanel" caption="Panel"/><label name="lEtykieta" caption="Etykieta"/>
        <button name="bPrzycisk" caption="Przycisk"/><checkbox name="chPole" caption="Pole"/>
        <edit name="eEdycja" text="tekst" left="1" top="2" width="3" height="4"/>
        <combobox name="cbLista" items="jeden|dwa" itemindex="0"/><groupbox name="gbGrupa" caption="Grupa"/>
        <pagecontrol name="pcStrony"><page name="tsPierwsza" caption="Pierwsza"/><page name="tsDruga" caption="Druga"/></pagecontrol>
        <bevel name="bvLinia"/><scrollbox name="sbPrzewijany"/><image name="imgObraz"/></components>)"))));
    // None of the three conditional suffixes appears here, because the check box starts unchecked,
    // the button enabled and the second page visible.
    EXPECT_EQ(call(QStringLiteral("Czytaj")), QStringLiteral("Panel|Etykieta|Przycisk|Pole|tekst|jeden|0|2|Grupa|Pierwsza|1,2,3,4|eEdycja"));
    // A label has no text, index or items, yet reading them is no error: they give an empty
    // string, -1 and nil, hence "-1brak".
    EXPECT_EQ(call(QStringLiteral("Zmien")), QStringLiteral("-1brak"));
    // Scripts are held to the same limits as definitions: width 99999 reads back as 32767 and
    // height -4 as 0. The label still shows Etykieta2, so writing its Text had no effect on its
    // caption.
    EXPECT_EQ(call(QStringLiteral("Czytaj")),
              QStringLiteral("Panel2|Etykieta2|Przycisk2|Pole2|zażółć|trzy|2|3|Grupa2|Pierwsza2|20,30,32767,0|eEdycja|zaznaczone|wyłączony|ukryta"));
    auto* tabs = control<TFormPageControl>(QStringLiteral("pcStrony"))->Tabs();
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Pierwsza2"));
    EXPECT_EQ(control<TFormComboBox>(QStringLiteral("cbLista"))->Box()->currentText(), QStringLiteral("trzy"));
    EXPECT_EQ(control(QStringLiteral("bPrzycisk"))->toolTip(), QStringLiteral("podpowiedź"));
    EXPECT_EQ(control(QStringLiteral("bPrzycisk"))->Tag(), 7);
    // The window was never shown, so isVisible() would be false for every control; isHidden()
    // tells whether this one was hidden explicitly.
    EXPECT_TRUE(control(QStringLiteral("lEtykieta"))->isHidden());
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

TEST_F(PluginForm, MainWindowNamesComeBeforeComponents)
{
    ASSERT_TRUE(build(definition(script(QStringLiteral(
                                     "function Test: string; begin Result := ActiveEditor.ClassName + '|' + EEDYCJA.Text; end;")) +
                                 QStringLiteral("<components><edit name=\"ActiveEditor\"/><edit name=\"eEdycja\" text=\"t\"/></components>"))));
    // EEDYCJA finds eEdycja, so scripts look components up without regard to case.
    EXPECT_EQ(call(QStringLiteral("Test")).section(u'|', 1), QStringLiteral("t"));
    // Both the main window and this form offer an ActiveEditor. The class name must not be that of
    // the edit, which shows that the component lost.
    EXPECT_NE(call(QStringLiteral("Test")).section(u'|', 0, 0), QString::fromLatin1(TFormEdit::staticMetaObject.className()));
}

// The event functions in turn, with the window shown and closed as its user does.
TEST_F(PluginForm, ButtonsCloseUnlessTheirFunctionSaysFalse)
{
    // Only the exact string 'false' keeps the window open; 'False' and an empty result let it
    // close.
    const struct {
        const char* okResult;  // a Pascal expression
        bool closes;
    } cases[] = {{"'false'", false}, {"'False'", true}, {"''", true}, {"'true'", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.okResult);
        host.Output.clear();
        ASSERT_TRUE(build(definition(script(QStringLiteral(R"(
function fonshow: string; begin WriteLn('show'); end;
function fonclose: string; begin WriteLn('close'); Result := 'false'; end;
function fonbtnok: string; begin WriteLn('ok'); Result := %1; end;
)").arg(QString::fromLatin1(c.okResult))))));
        form->show();
        form->btnOK->Button()->click();
        EXPECT_EQ(form->isVisible(), !c.closes);
        // Closing through OK sets the tag to 1, while a refused OK leaves it at 0.
        EXPECT_EQ(form->Tag(), c.closes ? 1 : 0);
        // fonclose also returns 'false' here, yet the window closes: only the button's function
        // can hold it open.
        EXPECT_EQ(host.Output, c.closes ? QStringLiteral("show\nok\nclose\n") : QStringLiteral("show\nok\n"));
    }

    // Anuluj, Escape and the close box: fonbtnok never runs, fonclose every time.
    ASSERT_TRUE(build(definition(script(QStringLiteral(R"(
function fonbtncancel: string; begin WriteLn('cancel'); Result := 'false'; end;
function fonclose: string; begin WriteLn('close'); end;
)")))));
    // A value other than 0 or 1, so that any write to the tag while cancelling would show at the
    // end.
    form->SetTag(5);
    form->show();
    host.Output.clear();
    form->btnAnuluj->Button()->click();
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    form->show();
    form->close();
    EXPECT_FALSE(form->isVisible());
    // "cancel" appears once, for the button. Escape and close() skip fonbtncancel, so its 'false'
    // cannot hold them back.
    EXPECT_EQ(host.Output, QStringLiteral("cancel\nclose\nclose\n"));
    EXPECT_EQ(form->Tag(), 5);

    // Without any script the buttons simply close.
    ASSERT_TRUE(build(definition(QString())));
    form->show();
    form->btnAnuluj->Button()->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
}

TEST_F(PluginForm, ClickFunctionsRunInListOrderAndMissingOnesAreReported)
{
    ASSERT_TRUE(build(definition(script(QStringLiteral(R"(
var N: Integer;
function foncreate: string; begin N := 10; end;
function Raz: string; begin N := N + 1; WriteLn('raz ', N); end;
function Blad: string; begin raise Exception.Create('zepsute'); end;
)")) + QStringLiteral(R"(<components>
        <button name="b1" onclick="Raz"/><checkbox name="c1" onclick="
          Raz "/><button name="b2" onclick="Brak"/>
        <button name="b3" onclick="Blad"/><groupbox name="g1" onclick="Raz"/></components>)"))));
    form->show();
    control<TFormButton>(QStringLiteral("b1"))->Button()->click();
    control<TFormCheckBox>(QStringLiteral("c1"))->findChild<QCheckBox*>()->click();
    EXPECT_TRUE(control(QStringLiteral("c1"))->Checked());
    // N was set to 10 by foncreate and keeps its value between calls, giving 11 and then 12. The
    // check box's function name is found despite the line break and spaces around it.
    EXPECT_EQ(host.Output, QStringLiteral("raz 11\nraz 12\n"));
    control<TFormButton>(QStringLiteral("b2"))->Button()->click();
    control<TFormButton>(QStringLiteral("b3"))->Button()->click();
    EXPECT_TRUE(form->isVisible());
    // A missing function and an exception raised in a click function both end as messages, and the
    // window stays open.
    ASSERT_EQ(errors().size(), 2);
    EXPECT_EQ(errors()[0], QStringLiteral("Nie odnaleziono funkcji:Brak"));
    EXPECT_TRUE(errors()[1].contains(QStringLiteral("zepsute")));
    // A group box runs no click function.
    QTest::mouseClick(control(QStringLiteral("g1")), Qt::LeftButton);
    EXPECT_EQ(host.Output, QStringLiteral("raz 11\nraz 12\n"));
}

TEST_F(PluginForm, ScriptErrorsOfCreationReachTheCaller)
{
    // Unlike errors in click functions, those in foncreate leave CreateForm as exceptions. The
    // first script uses an undeclared name, the second breaks off inside the body.
    EXPECT_THROW(build(definition(script(QStringLiteral("function foncreate: string; begin nieznane; end;")))), Exception);
    EXPECT_THROW(build(definition(script(QStringLiteral("function foncreate: string; begin")))), Exception);
}

TEST_F(PluginForm, AnEndlessFonCreateIsStoppedByTheDeadline)
{
    // The window is created by hand because build() would run foncreate before the clock could be
    // replaced.
    form = std::make_unique<TfRekord>();
    qint64 now = 0;
    // Each look at the clock is a second later: the limit passes after a minute of looks.
    form->Interpreter().SetClock([&now] { return now += 1000; });
    const QString file = definition(script(QStringLiteral("function foncreate: string; begin while True do; end;")));
    try {
        form->CreateForm(file, QString(), QStringLiteral("okno"));
        FAIL() << "the run ended by itself";
    } catch (const PascalRunError& e) {
        // The reason is checked as well as the type, since other script errors also arrive as
        // PascalRunError.
        EXPECT_EQ(e.Why(), PascalRunError::Reason::Deadline);
    }
}

TEST_F(PluginForm, EscapeStopsARunningFunctionAndClosesAfterIt)
{
    ASSERT_TRUE(build(definition(script(QStringLiteral(R"(
var N: Integer;
function Petla: string; begin WriteLn('start'); while True do N := N + 1; end;
function Raz: string; begin WriteLn('raz'); end;
function fonclose: string; begin WriteLn('close'); end;
)")) + QStringLiteral("<components><button name=\"b1\" onclick=\"Petla\"/><button name=\"b2\" onclick=\"Raz\"/></components>"))));
    form->show();
    int statements = 0;
    QPointer<TfRekord> alive(form.get());
    host.OnStatement = [&](PascalStatementEvent&) {
        // The hook runs inside the script's own loop, so the input below reaches the window while
        // Petla is still busy. The count equals 100 just once, so it is sent a single time.
        if (++statements == 100) {
            // Both arrive while Petla runs: the click is dropped, Escape stops the run.
            control<TFormButton>(QStringLiteral("b2"))->Button()->click();
            control<TFormButton>(QStringLiteral("btnOK"))->Button()->click();
            QTest::keyClick(form.get(), Qt::Key_Escape);
            // Escape only asks the run to stop; the window must stay until the script has unwound,
            // and closes after that.
            EXPECT_TRUE(form->isVisible());
        }
    };
    control<TFormButton>(QStringLiteral("b1"))->Button()->click();
    EXPECT_LT(statements, 1000);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
    // There is no "raz", so the click on b2 was dropped and not queued for later. fonclose still
    // runs once after the interrupted function.
    EXPECT_EQ(host.Output, QStringLiteral("start\nclose\n"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
}

TEST_F(PluginForm, AScriptFileIsReadBesideTheDefinition)
{
    write(QStringLiteral("skrypt.pas"), QStringLiteral("function Test: string; begin Result := 'z pliku'; end;"));
    ASSERT_TRUE(build(definition(QStringLiteral("<script src=\"skrypt.pas\">function Test: string; begin end;</script>"))));
    // The file named by src wins over the text inside the element, whose Test would return an
    // empty string.
    EXPECT_EQ(call(QStringLiteral("Test")), QStringLiteral("z pliku"));
    // A second definition without a script keeps the first one's.
    ASSERT_TRUE(form->CreateForm(definition(QString()), QString(), QStringLiteral("okno")));
    EXPECT_EQ(call(QStringLiteral("Test")), QStringLiteral("z pliku"));
}

TEST_F(PluginForm, AnchorsAndAlignmentFollowTheWindow)
{
    ASSERT_TRUE(build(definition(QStringLiteral(R"(<components>
        <panel name="gora" align="top" height="30"/><panel name="klient" align="client"/>
        <edit name="prawa" left="400" top="100" width="100" anchor_left="false" anchor_right="true"/>
        <edit name="rozciagana" left="10" top="150" width="480" anchor_right="true" anchor_bottom="true" height="50"/>
        </components>)"),
                                 QStringLiteral("width=\"600\" height=\"400\""))));
    form->show();
    EXPECT_EQ(control(QStringLiteral("gora"))->geometry(), QRect(0, 49, 600, 30));
    // The client panel takes what is left: it begins under the header and the top panel, 49 + 30 =
    // 79, and ends 34 above the lower edge.
    EXPECT_EQ(control(QStringLiteral("klient"))->geometry(), QRect(0, 79, 600, 400 - 79 - 34));
    form->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(control(QStringLiteral("gora"))->width(), 700);
    EXPECT_EQ(control(QStringLiteral("klient"))->height(), 500 - 79 - 34);
    // Anchored only on the right, the edit keeps its gap of 600 - 500 = 100 to that edge, so its
    // left moves from 400 to 500 and its width stays.
    EXPECT_EQ(control(QStringLiteral("prawa"))->geometry(), QRect(500, 100, 100, 21));
    // Anchored on opposite sides, it stretches by the window's growth of 100 each way: width 480
    // becomes 580 and height 50 becomes 150.
    EXPECT_EQ(control(QStringLiteral("rozciagana"))->geometry(), QRect(10, 150, 580, 150));
    // QRect::right() is the last column inside the rectangle, here 691, which leaves 8 free
    // columns beside the button.
    EXPECT_EQ(form->btnAnuluj->geometry().right(), 700 - (543 - 534));
}

// A check box's caption is read whole: the box is at least as wide as its caption, whether
// the definition or a script gave it; a box made wider keeps its width.
using PolishUnclippedTexts = PluginForm;

TEST_F(PolishUnclippedTexts, PluginCheckBoxesAreAsWideAsTheirCaptions)
{
    const QString longCaption = QStringLiteral("Zapisz kopię zapasową przed każdym eksportem tabeli do pliku");
    ASSERT_TRUE(build(definition(
        script(QStringLiteral("function Zmien: string; begin chKrotki.Caption := '%1'; Result := ''; end;").arg(longCaption)) +
        QStringLiteral("<components><checkbox name=\"chDlugi\" caption=\"%1\"/>"
                       "<checkbox name=\"chWezszy\" caption=\"%1\" width=\"40\"/>"
                       "<checkbox name=\"chKrotki\" caption=\"Tak\"/>"
                       "<checkbox name=\"chSzeroki\" caption=\"Tak\" width=\"400\"/></components>")
            .arg(longCaption))));
    // The width the inner QCheckBox asks for is measured at run time, because it depends on the
    // font and style in use.
    auto needed = [&](const char* name) {
        return control<TFormCheckBox>(QString::fromLatin1(name))->findChild<QCheckBox*>()->sizeHint().width();
    };
    auto width = [&](const char* name) { return control(QString::fromLatin1(name))->width(); };
    // chWezszy asks for 40, too little for its caption, and is widened all the same.
    for (const char* name : {"chDlugi", "chWezszy"})
        EXPECT_GE(width(name), needed(name)) << name;
    EXPECT_EQ(width("chSzeroki"), 400);
    const int shortWidth = width("chKrotki");
    call(QStringLiteral("Zmien"));
    // Growth is checked besides the final width, so the test fails if the box had been wide enough
    // before the script changed its caption.
    EXPECT_GT(width("chKrotki"), shortWidth);
    EXPECT_GE(width("chKrotki"), needed("chKrotki"));
    // Shown, the box inside follows its frame: nothing of the caption is cut at its edge.
    form->show();
    auto* box = control<TFormCheckBox>(QStringLiteral("chDlugi"))->findChild<QCheckBox*>();
    EXPECT_GE(box->width(), box->sizeHint().width());
    form->hide();
}

}  // namespace
