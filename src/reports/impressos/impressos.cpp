/*
 * Maps each Impresso to its layout class. TituloImpresso builds an empty layout only to read its
 * title. MontaImpresso checks that a declaration row is current, hands every data set of dm to a
 * DadosFormulario, and lets the chosen layout turn it into pages. The per-type VAF detail sets are
 * opened only for VafOutrasEntradasSN, and a guard closes them again when that printout returns or
 * throws.
 */
#include "reports/impressos/impressos.h"

#include "data/tdmprincipal.h"
#include "reports/impressos/formulariosdeclaracao.h"
#include "shell/orbelerror.h"

// Each layout names itself; built without data, which is cheap.
QString TituloImpresso(Impresso impresso)
{
    switch (impresso) {
    case Impresso::Vaf:
        return TForm_imp_Vaf().tituloRelatorio();
    case Impresso::VafSN:
        return TForm_imp_Vaf_SN().tituloRelatorio();
    case Impresso::VafOutrasEntradas:
        return TForm_imp_VafOutrasEntradas().tituloRelatorio();
    case Impresso::VafOutrasEntradasSN:
        return TForm_imp_VafOutrasEntradas_Simples_Nacional().tituloRelatorio();
    case Impresso::DamefDebCred:
        return TForm_imp_Damef_DebCred().tituloRelatorio();
    case Impresso::DamefSimplificada:
        return TForm_imp_Damef_Simplificada().tituloRelatorio();
    case Impresso::DamefEntradas:
        return TForm_imp_Damef_Entradas().tituloRelatorio();
    case Impresso::DamefSaidas:
        return TForm_imp_Damef_Saidas().tituloRelatorio();
    case Impresso::Historico:
        // The year shows only in the page header, so an empty one serves for the title.
        return TForm_rel_historico({}).tituloRelatorio();
    }
    return {};
}

namespace
{

// Closes the per-type VAF detail sets when the printout is done, also on an error.
struct DetalhesPorTipo {
    // mid(1) leaves out the first set of detalhesVaf; only the others are opened here and closed
    // later.
    explicit DetalhesPorTipo(TdmPrincipal &dm) : conjuntos(dm.detalhesVaf().mid(1))
    {
        for (ClientDataSet *cds : conjuntos)
            dm.AbreDetalheVaf(*cds);
    }
    ~DetalhesPorTipo()
    {
        for (ClientDataSet *cds : conjuntos)
            cds->close();
    }
    QList<ClientDataSet *> conjuntos;
};

} // namespace

// A recNo() below zero means the set is open but has no current row.
PaginasRelatorio MontaImpresso(Impresso impresso, TdmPrincipal &dm, const QDateTime &impressoEm)
{
    // a form over no declaration would print every label with empty values, as if it were one
    if (!dm.cdsDeclaracoes.active() || dm.cdsDeclaracoes.recNo() < 0)
        throw OrbelError(QStringLiteral("Nenhuma declaração foi carregada para impressão. Escolha uma "
                                        "declaração na lista e tente de novo."));
    DadosFormulario dados;
    for (ClientDataSet *cds : dm.todos())
        dados.adiciona(*cds);

    switch (impresso) {
    case Impresso::Vaf:
        return TForm_imp_Vaf().monta(dados, impressoEm);
    // TipoDaDeclaracao raises OrbelError when TIPO_CONTRIB_CODIGO is not a whole number, so this
    // printout stops there; only type 3 turns the exclusions off.
    case Impresso::VafSN:
        // the microenterprises have no exclusions
        return TForm_imp_Vaf_SN(TipoDaDeclaracao(dados) != 3).monta(dados, impressoEm);
    case Impresso::VafOutrasEntradas:
        return TForm_imp_VafOutrasEntradas().monta(dados, impressoEm);
    case Impresso::VafOutrasEntradasSN: {
        // The guard lives until monta has returned its pages, so the sets stay open while the
        // layout reads them.
        DetalhesPorTipo abertos(dm);
        return TForm_imp_VafOutrasEntradas_Simples_Nacional().monta(dados, impressoEm);
    }
    case Impresso::DamefDebCred:
        return TForm_imp_Damef_DebCred().monta(dados, impressoEm);
    case Impresso::DamefSimplificada:
        return TForm_imp_Damef_Simplificada().monta(dados, impressoEm);
    case Impresso::DamefEntradas:
        return TForm_imp_Damef_Entradas().monta(dados, impressoEm);
    case Impresso::DamefSaidas:
        return TForm_imp_Damef_Saidas().monta(dados, impressoEm);
    case Impresso::Historico:
        // ANOEXERCICIO is read at each call, so the header shows the base year set at print time.
        return TForm_rel_historico(dm.LeParametro(QStringLiteral("ANOEXERCICIO"))).monta(dados, impressoEm);
    }
    return {};
}
