/*
 * Empties captured-data tables inside a single database transaction. ComandosEsvaziaBase turns the
 * option letter into an ordered list of delete statements. EsvaziaBase runs that list in one
 * transaction and reconnects the data module after a commit. LimpaBaseConfirmada wraps the whole
 * operation in the warning question and a wait notice.
 */
#include "maintenance/esvaziabase.h"

#include "data/aguarde.h"
#include "data/tdmprincipal.h"
#include "shell/orbelerror.h"
#include "shell/travaescrita.h"
#include "shell/userinterface.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{
// The 18 statements for option R: the returns table and every table listed as derived from them,
// in the order they run.
const char *const kRetorno[] = {
    "delete from declaracoes",
    "delete from munic_indices",
    "delete from munic_resumo",
    "delete from munic_totais",
    "delete from munic_vafa",
    "delete from munic_vafb",
    "delete from dec_det_servico_comunicacao",
    "delete from dec_det_servico_transporte",
    "delete from dec_det_mercadoria_sem_nota",
    "delete from dec_det_producao_rural",
    "delete from dec_det_refeicao_outro_munic",
    "delete from dec_det_ambulantes",
    "delete from dec_det_receita_bruta_vafmunic",
    "delete from dec_det_transf_merc_infracao",
    "delete from DEC_DET_MERCADORIA_RURAL",
    "delete from DEC_TOTAL_SN",
    "delete from VAF_MUDANCA_MUNIC",
    "delete from DEC_SIMEI",
};

} // namespace

QStringList ComandosEsvaziaBase(const QString &opcao)
{
    QStringList comandos;
    // Comparisons are exact and case-sensitive: "T" yields the ativos statement followed by the 18
    // below (19 in all), "A" one and "R" 18. Any other text, lower-case "t" included, yields an
    // empty list.
    if (opcao == QLatin1String("T") || opcao == QLatin1String("A"))
        comandos << QStringLiteral("delete from ativos");
    if (opcao == QLatin1String("T") || opcao == QLatin1String("R"))
        for (const char *c : kRetorno)
            comandos << QLatin1String(c);
    return comandos;
}

void EsvaziaBase(TdmPrincipal &dm, const QString &opcao)
{
    const TravaEscrita trava(QStringLiteral("A limpeza da base de dados"));
    const Aguarde aguarde(dm, QStringLiteral("Limpando base de dados..."));
    QSqlDatabase db = dm.MainConnection();
    // A failing statement or commit raises OrbelError inside the try. The catch then rolls back
    // everything already deleted and rethrows with the common prefix, so nothing is left partly
    // emptied.
    if (!db.transaction())
        throw OrbelError(QStringLiteral("Erro ao esvaziar a base de dados: \r\n") + db.lastError().text());
    try {
        for (const QString &sql : ComandosEsvaziaBase(opcao)) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                throw OrbelError(q.lastError().text());
        }
        if (!db.commit())
            throw OrbelError(db.lastError().text());
    } catch (const std::exception &e) {
        db.rollback();
        throw OrbelError(QStringLiteral("Erro ao esvaziar a base de dados: \r\n") + mensagemDe(e));
    }
    // Reached only after a commit; on failure the connection is left as it was, with no reconnect.
    dm.Desconectar();
    dm.Conectar();
}

bool LimpaBaseConfirmada(TdmPrincipal &dm, const QString &opcao)
{
    UserInterface &ui = dm.ui();
    // Any answer other than Sim returns false before anything is touched.
    if (ui.mensagem(QStringLiteral("Limpar base de dados"),
                    QStringLiteral("ATENÇÃO: Todos os dados da base serão perdidos.\r\n"
                                   "É extremamente recomendável que seja efetuada cópia de segurança\r\n"
                                   "antes de continuar com este procedimento.\r\n"
                                   "Confirma limpeza dos dados selecionados?"),
                    UserInterface::Icone::Erro,
                    UserInterface::Botoes(UserInterface::Sim) | UserInterface::Nao) != UserInterface::Sim)
        return false;
    ui.aguarde(QStringLiteral("Efetuando limpeza da base..."));
    try {
        EsvaziaBase(dm, opcao);
    } catch (...) {
        ui.aguarde(QString());
        throw;
    }
    ui.aguarde(QString());
    return true;
}
