/*
 * Starts the graphical program. ExecutaInterfaceGrafica sets the locale, standard texts and icon,
 * makes a local QtUi the application's current UI, and starts the data module. It then builds the
 * main window, registers the forms and runs the event loop. RegistraJanelas binds each menu name
 * to a lambda that opens a form on the shared TdmPrincipal. It also gives the VAF panel the means
 * to open the declarations browser and connects the base-year change to the main window.
 */
#include "app/janelas.h"

#include "app/aplicacaoorbel.h"

#include "browse/widgets/formcnaef.h"
#include "browse/widgets/frmativos.h"
#include "browse/widgets/frmdeclaracoes.h"
#include "capture/widgets/frmcapturaativoretorno.h"
#include "data/tdmprincipal.h"
#include "data/widgets/frmparametros.h"
#include "maintenance/widgets/frmcopiaseguranca.h"
#include "maintenance/widgets/frmlimpezabase.h"
#include "maintenance/widgets/frmrestauracao.h"
#include "reports/widgets/tfrmconfig.h"
#include "reports/widgets/tfrmpainelvaf.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"
#include "shell/widgets/figuras.h"
#include "shell/widgets/frmprincipal.h"
#include "shell/widgets/mostrajanela.h"
#include "shell/widgets/qtui.h"

#include <QApplication>

void RegistraJanelas(TfrmPrincipal &principal, TdmPrincipal &dm)
{
    // Each lambda captures dm by reference. dm lives in ExecutaInterfaceGrafica beyond the inner
    // block that owns the main window, so it outlasts every call these lambdas can receive.
    principal.registraJanela(QStringLiteral("Parametros"), [&dm] { MostraJanela<TfrmParametros>(dm); });
    principal.registraJanela(QStringLiteral("Capturar"),
                             [&dm] { MostraJanela<TfrmCapturaAtivoRetorno>(dm); });
    principal.registraJanela(QStringLiteral("LimparBase"), [&dm] { MostraJanela<TfrmLimpezaBase>(dm); });
    principal.registraJanela(QStringLiteral("Relatorios"), [&dm] { MostraJanela<TfrmConfig>(dm); });
    principal.registraJanela(QStringLiteral("PainelVaf"), [&dm] { AbrePainelVaf(dm); });
    // the panel's rows open the declarations browser, which lives in a library built on the panel's
    TfrmPainelVaf::defineAberturaDeclaracao(
        [](TdmPrincipal &banco, const QString &ie) { MostraJanela<TfrmDeclaracoes>(banco, banco.ui(), ie); });
    principal.registraJanela(QStringLiteral("Backup"), [&dm] { MostraJanela<TfrmCopiaSeguranca>(dm); });
    principal.registraJanela(QStringLiteral("Restore"), [&dm] { MostraJanela<TfrmRestauracao>(dm); });
    principal.registraJanela(QStringLiteral("Ativos"), [&dm] { MostraJanela<TfrmAtivos>(dm, dm.ui()); });
    principal.registraJanela(QStringLiteral("Declaracoes"),
                             [&dm] { MostraJanela<TfrmDeclaracoes>(dm, dm.ui()); });
    principal.registraJanela(QStringLiteral("VerCNAEF"), [&dm] { MostraJanela<TformCNAEF>(dm); });
    principal.registraJanela(QStringLiteral("RegimeRecolhimento"),
                             [&dm] { MostraJanela<TfrmVerRegimeRecolhimento>(dm); });
    // Qt drops this connection when principal is destroyed at the end of the inner block, which
    // happens before dm goes.
    QObject::connect(&dm, &TdmPrincipal::anoBaseAlterado, &principal, &TfrmPrincipal::AtualizaAnoBase);
}

int ExecutaInterfaceGrafica(AplicacaoOrbel &app)
{
    Formatacao::aplicaLocalidade();
    InstalaTextosPadrao();
    app.setWindowIcon(Figuras::iconePrograma());
    QtUi ui;
    app.ui = &ui;
    // Solta resets app.ui to null on every way out, including the early return below. Because it
    // is declared after ui, it runs before ui is destroyed, so app never points at a dead UI.
    struct Solta {
        AplicacaoOrbel &app;
        ~Solta() { app.ui = nullptr; }
    } solta{app};
    TdmPrincipal dm(ui);
    try {
        // Only ProgramaEncerrado is caught here. Its code becomes the exit status without any
        // window being opened, and other exceptions propagate.
        dm.Inicia();
    } catch (const ProgramaEncerrado &fim) {
        return fim.codigo;
    }
    int status = 0;
    {
        TfrmPrincipal principal(dm.ConfigApp(), ui,
                                [&dm] { return dm.LeParametro(QStringLiteral("ANOEXERCICIO")); });
        RegistraJanelas(principal, dm);
        principal.show();
        status = app.exec();
    }
    return status;
}
