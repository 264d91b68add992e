/*
 * Tests the parameters dialog TfrmParametros against a started TdmPrincipal in a seeded temporary
 * home, with ScriptedUi recording messages and supplying queued answers. Each dialog is built with
 * a fixed "today" date as its third argument, and that date bounds the year list at the year
 * before it. sbtnOKClick does the saving. It stores a limit date only when its checkbox is set,
 * asks to confirm a base-year change and signals anoBaseAlterado, and checks dates against the
 * year being applied. Tests read the stored values back with LeParametro.
 */
#include "data/tdmprincipal.h"
#include "data/widgets/frmparametros.h"
#include "shell/inifile.h"
#include "shell/scriptedui.h"
#include "support/temphome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{
struct Ambiente {
    TempHome home = TempHome::seeded();
    ScriptedUi ui;
    // The data module takes ui by reference, so ui is declared, and thus constructed, before dm.
    TdmPrincipal dm{ui};
    Ambiente()
    {
        dm.Inicia();
        // Messages raised while starting are cleared, so each test counts only the dialog's own.
        ui.limpa();
    }
};
// With this as today, the year list runs from 2005 to 2023.
const QDate kJaneiro2024(2024, 1, 15);
} // namespace

TEST(ParametersWindow, ShowsStoredValuesAndTheYearsUpToLastYear)
{
    Ambiente a;
    GravaIni(a.home.ini(), "ORBEL", "Restore", "/backups/BKPORBEL2023.zip");
    a.dm.GravaParametro("DATALIMITE_PROVISORIO", "15/08/2024");
    TfrmParametros w(a.dm, nullptr, kJaneiro2024);
    EXPECT_EQ(w.windowTitle(), QString("Parâmetros"));
    // 2023 - 2005 + 1 gives 19 entries.
    EXPECT_EQ(w.cmbAnoExercicio->count(), 2023 - 2005 + 1);
    EXPECT_EQ(w.cmbAnoExercicio->itemText(0), QString("2005"));
    // The selection follows the stored base year, 2023 in the seeded database.
    EXPECT_EQ(w.cmbAnoExercicio->currentText(), QString("2023"));
    // No Backup key was written, so the label shows the "..." placeholder.
    EXPECT_EQ(w.lblUltimoBackup->text(), QString("..."));
    EXPECT_EQ(w.lblUltimoRestore->text(), QString("/backups/BKPORBEL2023.zip"));
    EXPECT_EQ(w.dtpLimiteProvisorio->date(), QDate(2024, 8, 15));
    EXPECT_TRUE(w.chkLimiteProvisorio->isChecked());
    // a date never stored is shown as such, not as some date
    EXPECT_FALSE(w.chkLimiteDefinitivo->isChecked());
    EXPECT_FALSE(w.dtpLimiteDefinitivo->isEnabled());
    EXPECT_EQ(w.dtpLimiteDefinitivo->text(), QString("não informada"));
    EXPECT_EQ(w.Label7->text(), a.home.banco());
    EXPECT_EQ(w.Label7->toolTip(), a.home.banco());
}

TEST(ParametersWindow, OkStoresOnlyTheDatesTheClerkSet)
{
    Ambiente a;
    {
        // untouched pickers store nothing, so the reports keep asking for the dates
        TfrmParametros w(a.dm, nullptr, kJaneiro2024);
        QSignalSpy aviso(&a.dm, &TdmPrincipal::anoBaseAlterado);
        w.sbtnOKClick();
        EXPECT_TRUE(a.ui.mensagens().isEmpty());
        EXPECT_EQ(aviso.count(), 0);
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_PROVISORIO"), QString());
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_DEFINITIVO"), QString());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    {
        TfrmParametros w(a.dm, nullptr, kJaneiro2024);
        w.chkLimiteDefinitivo->setChecked(true);
        EXPECT_TRUE(w.dtpLimiteDefinitivo->isEnabled());
        w.dtpLimiteDefinitivo->setDate(QDate(2024, 7, 31));
        w.sbtnOKClick();
        EXPECT_TRUE(a.ui.mensagens().isEmpty());
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_PROVISORIO"), QString());
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_DEFINITIVO"), QString("31/07/2024"));
    }
    {
        // clearing "Informar" takes a stored date away
        TfrmParametros w(a.dm, nullptr, kJaneiro2024);
        // The previous block stored the definitive date, so its checkbox starts checked.
        ASSERT_TRUE(w.chkLimiteDefinitivo->isChecked());
        w.chkLimiteDefinitivo->setChecked(false);
        w.sbtnOKClick();
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_DEFINITIVO"), QString());
    }
}

TEST(ParametersWindow, ADateWithinTheBaseYearIsStoredOnlyOnceConfirmed)
{
    Ambiente a;
    a.dm.GravaParametro("DATALIMITE_DEFINITIVO", "31/07/2024");
    {
        TfrmParametros w(a.dm, nullptr, kJaneiro2024);
        w.show();
        w.chkLimiteProvisorio->setChecked(true);
        // 31/12/2023 is not after the end of base year 2023, so OK asks first.
        w.dtpLimiteProvisorio->setDate(QDate(2023, 12, 31));
        a.ui.enfileira(UserInterface::Nao);
        w.sbtnOKClick();
        ASSERT_EQ(a.ui.mensagens().size(), 1);
        EXPECT_EQ(a.ui.mensagens()[0].titulo, QString("Data limite"));
        EXPECT_EQ(a.ui.mensagens()[0].texto,
                  QString("A data limite do índice provisório (31/12/2023) não é "
                          "posterior ao fim do ano base 2023.\r\nConfirma essa data?"));
        // a No stores nothing and leaves the window open to mend the date
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_PROVISORIO"), QString());

        a.ui.enfileira(UserInterface::Sim);
        w.sbtnOKClick();
        // Yes closes the window and stores the date, and the definitive date it left alone is
        // kept.
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_PROVISORIO"), QString("31/12/2023"));
        EXPECT_EQ(a.dm.LeParametro("DATALIMITE_DEFINITIVO"), QString("31/07/2024"));
    }
    a.ui.limpa();
    {
        // the date is weighed against the base year the OK puts in force
        TfrmParametros w(a.dm, nullptr, kJaneiro2024);
        // Against 2020, the stored 31/12/2023 is later, so only the year question appears.
        w.cmbAnoExercicio->setCurrentText("2020");
        a.ui.enfileira(UserInterface::Sim);
        w.sbtnOKClick();
        EXPECT_EQ(a.ui.mensagens().size(), 1);
        EXPECT_EQ(a.dm.LeParametro("ANOEXERCICIO"), QString("2020"));

        // Today 2025 extends the list to 2024, so OK asks about the year and then about 31/12/2023
        // not being after 2024.
        TfrmParametros w2(a.dm, nullptr, QDate(2025, 1, 15));
        w2.cmbAnoExercicio->setCurrentText("2024");
        a.ui.enfileira(UserInterface::Sim); // the year
        a.ui.enfileira(UserInterface::Nao); // 31/12/2023 is not after 2024
        w2.sbtnOKClick();
        // One message from the first dialog plus two from the second.
        EXPECT_EQ(a.ui.mensagens().size(), 3);
        EXPECT_EQ(a.dm.LeParametro("ANOEXERCICIO"), QString("2020")) << "a refused date stores nothing";
    }
}

TEST(ParametersWindow, LongPathsAreShortenedInTheMiddle)
{
    Ambiente a;
    // About 270 characters: the label elides the middle with U+2026, the tooltip keeps the whole
    // path, and the window stays narrow.
    const QString longo =
        "/srv/copias/" + QString("subpasta/").repeated(30) + "BKPORBEL2023_010120240000.zip";
    GravaIni(a.home.ini(), "ORBEL", "Backup", longo);
    TfrmParametros w(a.dm, nullptr, kJaneiro2024);
    EXPECT_EQ(w.lblUltimoBackup->toolTip(), longo);
    EXPECT_TRUE(w.lblUltimoBackup->text().startsWith("/srv/copias/"));
    EXPECT_TRUE(w.lblUltimoBackup->text().endsWith("0000.zip"));
    EXPECT_TRUE(w.lblUltimoBackup->text().contains(QChar(0x2026)));
    EXPECT_LT(w.sizeHint().width(), 800);
}

TEST(ParametersWindow, ChangingTheYearAsksAndAnnouncesWhateverTheAnswer)
{
    Ambiente a;
    TfrmParametros w(a.dm, nullptr, kJaneiro2024);
    QSignalSpy aviso(&a.dm, &TdmPrincipal::anoBaseAlterado);
    w.cmbAnoExercicio->setCurrentText("2020");
    a.ui.enfileira(UserInterface::Nao);
    w.sbtnOKClick();
    ASSERT_EQ(a.ui.mensagens().size(), 1);
    EXPECT_EQ(a.ui.mensagens()[0].titulo, QString("Alteração de parâmetro"));
    EXPECT_EQ(a.ui.mensagens()[0].texto,
              QString("O ano de base foi alterado. Certifique-se que os dados de declarações e/ou\r\n"
                      "ativos correspondem ao ano selecionado.\r\nConfirma alteração?"));
    EXPECT_EQ(a.dm.LeParametro("ANOEXERCICIO"), QString("2023"));
    // The signal fires even though the change was refused.
    EXPECT_EQ(aviso.count(), 1);

    TfrmParametros w2(a.dm, nullptr, kJaneiro2024);
    w2.cmbAnoExercicio->setCurrentText("2020");
    a.ui.enfileira(UserInterface::Sim);
    w2.sbtnOKClick();
    EXPECT_EQ(a.dm.LeParametro("ANOEXERCICIO"), QString("2020"));
    EXPECT_EQ(aviso.count(), 2);
}

TEST(ParametersWindow, AYearOutsideTheListCanBeEmptiedButThenTheWindowWillNotClose)
{
    Ambiente a;
    a.dm.GravaParametro("ANOEXERCICIO", "2030");
    TfrmParametros w(a.dm, nullptr, kJaneiro2024);
    // 2030 lies beyond 2023, so the combo has no selection.
    EXPECT_EQ(w.cmbAnoExercicio->currentIndex(), -1);
    w.show();
    a.ui.enfileira(UserInterface::Sim);
    w.sbtnOKClick();
    // Confirming saves an empty year, and the window then stays open with a warning.
    EXPECT_EQ(a.dm.LeParametro("ANOEXERCICIO"), QString());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(a.ui.mensagens().last().titulo, QString("Parâmetros"));
    EXPECT_EQ(a.ui.mensagens().last().texto, QString("O ano de base deve ser informado"));
    // reject will not close while no base year is stored, but it closes once one exists.
    w.reject();
    EXPECT_TRUE(w.isVisible());
    a.dm.GravaParametro("ANOEXERCICIO", "2022");
    w.reject();
    EXPECT_FALSE(w.isVisible());
}
