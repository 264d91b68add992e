#include "app/subcomando.h"

// Each subcommand lives in its own file and gives its entry here. Keep one blank line between the
// groups, so that adding to one group never touches the lines of another.
Subcomando SubcomandoSetup();
Subcomando SubcomandoCaptura();
// reports
Subcomando SubcomandoRelatorio();
Subcomando SubcomandoParametros();
Subcomando SubcomandoImprimeDeclaracao();

// contest
Subcomando SubcomandoPainel();
Subcomando SubcomandoDossie();
Subcomando SubcomandoCartas();

// maintenance
Subcomando SubcomandoBackup();
Subcomando SubcomandoRestore();
Subcomando SubcomandoLimpeza();

const QList<Subcomando> &Subcomandos()
{
    static const QList<Subcomando> tabela{
        SubcomandoSetup(),
        SubcomandoCaptura(),
        // reports
        SubcomandoRelatorio(),
        SubcomandoParametros(),
        SubcomandoImprimeDeclaracao(),

        // contest
        SubcomandoPainel(),
        SubcomandoDossie(),
        SubcomandoCartas(),

        // maintenance
        SubcomandoBackup(),
        SubcomandoRestore(),
        SubcomandoLimpeza(),

    };
    return tabela;
}
