/*
 * Rebuilds the per-municipality summary in three passes, each running a grouped count query
 * (active taxpayers, accepted declarations, refused declarations) and copying the count into
 * cdsMunic_Resumo, adding the municipality's row when missing. After each copy OMISSOS is
 * recomputed from the counts the row holds at that moment, so it is final only after the last
 * pass. GeraResumo reopens the summary dataset and runs each pass inside a progress dialog that
 * cannot be cancelled. AtualizaResumo turns ordinary failures into an OrbelError and lets aborts
 * and grave errors through unchanged.
 */
#include "capture/geraresumo.h"

#include "data/clientdataset.h"
#include "data/tdmprincipal.h"
#include "shell/orbelerror.h"
#include "shell/tspprogress.h"

namespace
{

// One pass: the dataset name, the summary column it fills and the query producing that column.
struct Passo {
    const char *nome;
    const char *coluna;
    const char *sql;
};

const Passo kPassos[] = {
    {"cdsAtivo", "ATIVOS",
     "SELECT MUNICIPIOS.MUNIC_CODIGO,COUNT(ATIVOS.IE) AS ATIVOS\nFROM MUNICIPIOS INNER JOIN ATIVOS ON\n"
     "MUNICIPIOS.MUNIC_CODIGO = ATIVOS.MUNIC_CODIGO\nGROUP BY\nMUNICIPIOS.MUNIC_CODIGO"},
    {"cdsAceitos", "ACEITOS",
     "SELECT \nDECLARACOES.MUNIC_CODIGO,\nCOUNT(DECLARACOES.DEC_IE ) AS ACEITOS\nFROM \nDECLARACOES INNER "
     "JOIN ATIVOS\n"
     "ON DECLARACOES.DEC_IE=ATIVOS.IE\nWHERE\n(DECLARACOES.DEC_SITUACAO = 'E')\nGROUP BY\n"
     "DECLARACOES.MUNIC_CODIGO,DECLARACOES.DEC_SITUACAO"},
    {"cdsRecusados", "RECUSADOS",
     "SELECT \nDECLARACOES.MUNIC_CODIGO,\nCOUNT(*) AS RECUSADOS\nFROM \nDECLARACOES INNER JOIN ATIVOS\n"
     "ON DECLARACOES.DEC_IE=ATIVOS.IE\nWHERE\n(DECLARACOES.DEC_SITUACAO <> 'E')\nGROUP BY\n"
     "DECLARACOES.MUNIC_CODIGO,\nDECLARACOES.DEC_SITUACAO"},
};

int inteiro(const ClientDataSet &cds, const char *campo)
{
    return cds.valor(QLatin1String(campo)).toInt(); // an empty value counts as 0
}

void AtualizaResumo(TdmPrincipal &dm, const Passo &passo, TSPProgress &progresso)
{
    try {
        ClientDataSet fonte(QLatin1String(passo.nome));
        fonte.setCommandText(QLatin1String(passo.sql));
        fonte.open(dm.MainConnection());
        // Progress counts one step per source row, blank codes included.
        progresso.setMaxCount(fonte.recordCount());
        ClientDataSet &resumo = dm.cdsMunic_Resumo;
        const QString coluna = QLatin1String(passo.coluna);
        for (fonte.first(); !fonte.eof(); fonte.next()) {
            const QString codigo = fonte.texto(QStringLiteral("MUNIC_CODIGO"));
            // A row with a blank municipality code is skipped but still advances the progress.
            if (!codigo.trimmed().isEmpty()) {
                // locate positions the summary on the municipality's row, edited in place;
                // otherwise a new row keyed by the code is appended.
                if (resumo.locate({QStringLiteral("MUNIC_CODIGO")}, {codigo})) {
                    resumo.edit();
                } else {
                    resumo.append();
                    resumo.setValor(QStringLiteral("MUNIC_CODIGO"), codigo);
                }
                resumo.setValor(coluna, fonte.valor(coluna));
                // 40 active, 30 accepted and 5 refused give OMISSOS 5; in the first pass a new row
                // still reads 0 accepted and 0 refused, so OMISSOS equals the active count until
                // later passes.
                resumo.setValor(QStringLiteral("OMISSOS"), inteiro(resumo, "ATIVOS") -
                                                               inteiro(resumo, "ACEITOS") -
                                                               inteiro(resumo, "RECUSADOS"));
                resumo.post(); // written to the database at once
            }
            progresso.Increment(1);
        }
        fonte.close();
    } catch (const EAbortProgress &) {
        throw;
    } catch (const ErroGrave &) {
        throw; // the flow stops using the connection: no further pass
    } catch (const std::exception &e) {
        // A row left in edit or insert state is cancelled so the dataset is not left mid-edit.
        if (dm.cdsMunic_Resumo.emEdicao())
            dm.cdsMunic_Resumo.cancel();
        throw OrbelError(QStringLiteral("Erro na geração de valores do resumo.\r\nRetorno do banco :\r\n") +
                         mensagemDe(e));
    }
}

} // namespace

void GeraResumo(TdmPrincipal &dm)
{
    dm.cdsMunic_Resumo.close();
    dm.cdsMunic_Resumo.open(dm.MainConnection());
    TSPProgress progresso(dm.ui());
    progresso.Caption = QStringLiteral("Gerando resumo...");
    progresso.CanCancel = false;
    progresso.setMessage(QStringLiteral("Aguarde..."));
    for (const Passo &passo : kPassos) {
        // The callback captures the loop's pass by reference; Execute runs it before the loop
        // moves on.
        progresso.OnExecute = [&dm, &passo](TSPProgress &p) { AtualizaResumo(dm, passo, p); };
        // a failed pass was shown and the next one still runs; a grave error comes out of the run
        progresso.Execute();
    }
}
