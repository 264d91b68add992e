#include "reports/painelvaf.h"

#include "data/tdmprincipal.h"
#include "reports/cursorcamposdeclarados.h"
#include "reports/demonstrativosmunicipais.h"
#include "reports/exportacsv.h"
#include "reports/geracaorelatorio.h"
#include "reports/listascontribuintes.h"
#include "reports/listasdeclaracoes.h"
#include "reports/listasvaf.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <memory>

// Every figure of the panel is read through the statement, the fields, the row filter, the totals or
// the computed column of the report that prints it, so that the panel and the report cannot drift
// apart: the panel only picks, orders and counts.

namespace
{

constexpr int kQuantosPainel = 20;

// A report's row as the report reads it (`declarada`, through its declared fields when it has them)
// and as its statement returns it (`consulta`, every column).
using LeLinha = std::function<void(const Relatorio &declarada, const CursorRelatorio &consulta)>;

// The report's statement for one municipality, whatever its code reads as (the panel never takes
// all municipalities together), its values bound from the context.
ConsultaRelatorio DoMunicipio(ConsultaRelatorio consulta)
{
    consulta.sqlTodos.clear();
    return consulta;
}

OrbelError ErroDeLeitura(const QSqlQuery &q)
{
    return OrbelError(QStringLiteral("Erro ao ler os dados do painel.\r\n") + q.lastError().text());
}

void Executa(QSqlQuery &q, const ConsultaRelatorio &consulta, const TContextoRelatorio &c)
{
    PreparaConsulta(q, DoMunicipio(consulta), c);
    if (!q.exec())
        throw ErroDeLeitura(q);
}

// Each row the report `d` would print for the context, in the report's order.
void PercorreLinhas(TdmPrincipal &dm, const DefinicaoRelatorio &d, const TContextoRelatorio &c,
                    const LeLinha &le)
{
    QSqlQuery q(dm.MainConnection());
    q.setForwardOnly(true);
    Executa(q, d.consulta, c);
    CursorConsulta consulta(q);
    std::unique_ptr<CursorCamposDeclarados> declarados;
    CursorRelatorio *cursor = &consulta;
    if (!d.consulta.campos.isEmpty()) {
        declarados = std::make_unique<CursorCamposDeclarados>(consulta, d.consulta.campos);
        cursor = declarados.get();
    }
    cursor->reinicia();
    Relatorio linha;
    linha.setCursor(cursor);
    while (cursor->proxima())
        if (!d.imprimeLinha || d.imprimeLinha(linha))
            le(linha, consulta);
}

// The report's totals over all the rows it prints (the report-wide ones: a group's total would
// be taken over the whole report).
QHash<QString, double> Totais(TdmPrincipal &dm, const DefinicaoRelatorio &d, const TContextoRelatorio &c)
{
    QHash<QString, double> totais;
    PercorreLinhas(dm, d, c, [&](const Relatorio &r, const CursorRelatorio &) {
        for (const TotalRelatorio &t : d.totais)
            totais[t.nome] += t.parcela(*r.cursor());
    });
    return totais;
}

// The number of rows the list `d` prints, the figure under its last row. Counted by the server over
// the list's own statement (its ordering dropped) where no row filter of ours applies.
int ContaLinhas(TdmPrincipal &dm, const DefinicaoRelatorio &d, const TContextoRelatorio &c)
{
    if (d.imprimeLinha) {
        int n = 0;
        PercorreLinhas(dm, d, c, [&n](const Relatorio &, const CursorRelatorio &) { ++n; });
        return n;
    }
    ConsultaRelatorio contagem = d.consulta;
    if (const qsizetype ordem = contagem.sql.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
        ordem >= 0)
        contagem.sql.truncate(ordem);
    contagem.sql = QStringLiteral("SELECT COUNT(*) FROM (") + contagem.sql + QStringLiteral(") LISTA");
    QSqlQuery q(dm.MainConnection());
    q.setForwardOnly(true);
    Executa(q, contagem, c);
    return q.next() ? q.value(0).toInt() : 0;
}

// The context of the reports for the municipality; raises when it is unknown.
TContextoRelatorio ContextoDoMunicipio(TdmPrincipal &dm, const QString &codigo)
{
    TContextoRelatorio c;
    c.CodigoMunicipio = codigo.trimmed();
    if (c.CodigoMunicipio.isEmpty())
        throw OrbelError(QStringLiteral("Favor selecionar o município"));
    const auto naoCadastrado = [&] {
        return OrbelError(QStringLiteral("O município %1 não está cadastrado. Escolha um município da lista "
                                         "(os códigos têm três dígitos, como 001).")
                              .arg(c.CodigoMunicipio));
    };
    // the server refuses a code longer than its column as a truncation, which would read as a fault
    // of the database rather than a code mistyped
    if (c.CodigoMunicipio.size() > 3)
        throw naoCadastrado();
    QSqlQuery q(dm.MainConnection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT MUNIC_NOME FROM MUNICIPIOS WHERE MUNIC_CODIGO = :MUNIC_CODIGO")))
        throw ErroDeLeitura(q);
    q.bindValue(QStringLiteral(":MUNIC_CODIGO"), c.CodigoMunicipio);
    if (!q.exec())
        throw ErroDeLeitura(q);
    if (!q.next())
        throw naoCadastrado();
    c.NomeMunicipio = q.value(0).toString().trimmed();
    c.AnoBase = dm.LeParametro(QStringLiteral("ANOEXERCICIO")).trimmed();
    c.AvisaUsuario = false;
    return c;
}

// The comparison of the base year with the year before, row by row as its report prints it.
QList<LinhaPainel> Comparativo(TdmPrincipal &dm, const TContextoRelatorio &c)
{
    QList<LinhaPainel> linhas;
    PercorreLinhas(dm, TqrptDiferenca_VAF(), c, [&](const Relatorio &r, const CursorRelatorio &consulta) {
        LinhaPainel l;
        l.ie = r.texto(QStringLiteral("DEC_IE"));
        l.nome = r.texto(QStringLiteral("DEC_NOME"));
        const QVariant vaf = r.valor(QStringLiteral("TOTAL_GERAL_VAF"));
        const QVariant anterior = r.valor(QStringLiteral("TOTAL_GERAL_VAF_ANO_ANTERIOR"));
        l.semVaf = vaf.isNull();
        l.semAnterior = anterior.isNull();
        l.vaf = vaf.toDouble();
        l.vafAnterior = anterior.toDouble();
        l.diferenca = DiferencaVaf(r).toDouble();
        l.decId = consulta.valor(QStringLiteral("DEC_ID")).toLongLong();
        linhas << l;
    });
    return linhas;
}

// The largest VAF: the rows whose VAF the comparison totals as positive (a null, zero or negative
// VAF adds nothing to the municipality), largest first; equal values keep the report's order.
QList<LinhaPainel> MaioresVaf(QList<LinhaPainel> linhas, int quantos)
{
    linhas.removeIf([](const LinhaPainel &l) { return l.semVaf || l.vaf <= 0; });
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaPainel &a, const LinhaPainel &b) { return a.vaf > b.vaf; });
    return linhas.mid(0, quantos);
}

// The largest falls: the rows whose printed difference is below zero (a missing value counts as 0,
// as the report prints it), largest fall first; equal falls keep the report's order.
QList<LinhaPainel> MaioresQuedas(QList<LinhaPainel> linhas, int quantos)
{
    linhas.removeIf([](const LinhaPainel &l) { return l.diferenca >= 0; });
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaPainel &a, const LinhaPainel &b) { return a.diferenca < b.diferenca; });
    return linhas.mid(0, quantos);
}

ComposicaoVaf Composicao(TdmPrincipal &dm, const TContextoRelatorio &c)
{
    ComposicaoVaf v;
    PercorreLinhas(dm, DefinicaoIndices(), c, [&v](const Relatorio &r, const CursorRelatorio &) {
        if (v.temIndice)
            return; // one row per municipality and index type
        const auto n = [&r](const char *campo) { return r.valor(QLatin1String(campo)).toDouble(); };
        v.temIndice = true;
        v.vafAProprio = n("VAFAPROPRIO");
        v.vafACreditoExterno = n("VAFACREDEXT");
        v.vafBCredito = n("VAFBCREDINT");
        v.vafBCreditoProprio = n("VAFBCREDPROP");
        v.vafBDebito = n("VAFBDEB");
        v.acertoCredito = n("ACERTOCRED");
        v.acertoDebito = n("ACERTODEB");
        v.vafC = v.acertoCredito - v.acertoDebito;
        v.vafLiquido = n("VALLIQUIDO");
        v.vafEstadual = n("VAFESTADUAL");
        v.indice = IndiceComoNumero(r.valor(QStringLiteral("INDICE"))).toDouble();
    });
    v.creditoExternoDetalhado =
        Totais(dm, DefinicaoVAF_A_Credito_Externo(), c).value(QStringLiteral("creditoGeral"));
    v.creditoInternoDetalhado = Totais(dm, DefinicaoVAF_B_Espelho(), c).value(QStringLiteral("valor"));
    v.debitoDetalhado = Totais(dm, DefinicaoVAF_B_Debito(), c).value(QStringLiteral("valor"));
    return v;
}

ResumoMunicipal Resumo(TdmPrincipal &dm, const QString &codigo)
{
    ResumoMunicipal r;
    QSqlQuery q(dm.MainConnection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ATIVOS, ACEITOS, RECUSADOS, OMISSOS FROM MUNIC_RESUMO WHERE "
                                  "MUNIC_CODIGO = :MUNIC_CODIGO")))
        throw ErroDeLeitura(q);
    q.bindValue(QStringLiteral(":MUNIC_CODIGO"), codigo);
    if (!q.exec())
        throw ErroDeLeitura(q);
    if (q.next()) {
        r.existe = true;
        r.ativos = q.value(0).toInt();
        r.aceitos = q.value(1).toInt();
        r.recusados = q.value(2).toInt();
        r.omissos = q.value(3).toInt();
    }
    return r;
}

} // namespace

PainelVaf CalculaPainelVaf(TdmPrincipal &dm, const QString &codigoMunicipio, QChar indice)
{
    indice = indice.toUpper();
    if (indice != u'P' && indice != u'D')
        throw OrbelError(QStringLiteral("Favor informar o índice"));
    TContextoRelatorio c = ContextoDoMunicipio(dm, codigoMunicipio);
    c.Indice = indice;
    c.DataLimite = DataLimiteDoIndice(dm, indice);
    if (c.DataLimite.isNull())
        throw OrbelError(
            QStringLiteral("Informe a data limite do índice %1 na tela de parâmetros: as "
                           "declarações aceitas do painel são as entregues até ela.")
                .arg(indice == u'D' ? QStringLiteral("definitivo") : QStringLiteral("provisório")));

    PainelVaf p;
    p.codigoMunicipio = c.CodigoMunicipio;
    p.nomeMunicipio = c.NomeMunicipio;
    p.anoBase = c.AnoBase;
    p.indice = indice;
    p.dataLimite = c.DataLimite;
    p.composicao = Composicao(dm, c);

    const QList<LinhaPainel> comparativo = Comparativo(dm, c);
    p.maioresVaf = MaioresVaf(comparativo, kQuantosPainel);
    p.maioresQuedas = MaioresQuedas(comparativo, kQuantosPainel);

    ContagensPainel &n = p.contagens;
    n.ativos = ContaLinhas(dm, TForm_rel_ativos(), c);
    n.aceitas = ContaLinhas(dm, TForm_rel_aceitas(), c);
    n.recusadas = ContaLinhas(dm, TForm_rel_recusadas_nome(), c);
    n.omissos = ContaLinhas(dm, TForm_rel_omissos_nome(), c);
    // the late list is always against the definitive limit, whatever the index
    p.dataLimiteDefinitivo = DataLimiteDoIndice(dm, u'D');
    if (!p.dataLimiteDefinitivo.isNull()) {
        TContextoRelatorio definitivo = c;
        definitivo.DataLimite = p.dataLimiteDefinitivo;
        n.atrasadas = ContaLinhas(dm, TForm_rel_entregue_fora_prazo(), definitivo);
    }
    p.resumo = Resumo(dm, c.CodigoMunicipio);
    return p;
}

QList<LinhaPainel> MaioresQuedasVaf(TdmPrincipal &dm, const QString &codigoMunicipio, int quantos)
{
    const TContextoRelatorio c = ContextoDoMunicipio(dm, codigoMunicipio);
    return MaioresQuedas(Comparativo(dm, c), std::max(quantos, 0));
}

void GravaCsvPainel(const PainelVaf &p, const QString &arquivo)
{
    QVector<QVariantList> linhas;
    const auto linha = [&linhas](const QString &quadro, const QString &descricao, const QVariant &valor) {
        linhas.append({quadro, QVariant(), descricao, QVariant(), valor, QVariant(), QVariant()});
    };
    const QString painel = QStringLiteral("Painel");
    linha(painel, QStringLiteral("Município"), p.codigoMunicipio + u' ' + p.nomeMunicipio);
    linha(painel, QStringLiteral("Ano base"), p.anoBase);
    linha(painel, QStringLiteral("Índice"),
          p.indice == u'D' ? QStringLiteral("Definitivo") : QStringLiteral("Provisório"));
    linha(painel, QStringLiteral("Data limite"), p.dataLimite);
    linha(painel, QStringLiteral("Índice entregue pelo Estado"),
          p.composicao.temIndice ? QStringLiteral("Sim") : QStringLiteral("Não"));

    // an index not delivered leaves its figures empty rather than zero
    const ComposicaoVaf &c = p.composicao;
    const auto valor = [&c](double v) { return c.temIndice ? QVariant(v) : QVariant(); };
    const QString composicao = QStringLiteral("Composição");
    linha(composicao, QStringLiteral("VAF A - Próprio"), valor(c.vafAProprio));
    linha(composicao, QStringLiteral("VAF A - Crédito externo"), valor(c.vafACreditoExterno));
    linha(composicao, QStringLiteral("VAF B - Crédito interno"), valor(c.vafBCredito));
    linha(composicao, QStringLiteral("VAF B - Crédito próprio"), valor(c.vafBCreditoProprio));
    linha(composicao, QStringLiteral("VAF B - Débito"), valor(c.vafBDebito));
    linha(composicao, QStringLiteral("VAF C - Acerto de crédito"), valor(c.acertoCredito));
    linha(composicao, QStringLiteral("VAF C - Acerto de débito"), valor(c.acertoDebito));
    linha(composicao, QStringLiteral("Valor líquido"), valor(c.vafLiquido));
    linha(composicao, QStringLiteral("Índice"), valor(c.indice));
    linha(composicao, QStringLiteral("VAF estadual"), valor(c.vafEstadual));
    // the detail statements' totals stay out: item 11's sum holds every VAF A row, not only the
    // external credits, and beside the consolidated figures it would read as a discrepancy

    const QString contagens = QStringLiteral("Contagens");
    linha(contagens, QStringLiteral("Ativos"), p.contagens.ativos);
    linha(contagens, QStringLiteral("Aceitas"), p.contagens.aceitas);
    linha(contagens, QStringLiteral("Recusadas"), p.contagens.recusadas);
    linha(contagens, QStringLiteral("Omissos"), p.contagens.omissos);
    linha(contagens, QStringLiteral("Entregues fora do prazo"),
          p.dataLimiteDefinitivo.isNull() ? QVariant() : QVariant(p.contagens.atrasadas));

    const auto lista = [&linhas](const QString &quadro, const QList<LinhaPainel> &ls) {
        int posicao = 0;
        for (const LinhaPainel &l : ls)
            linhas.append({quadro, ++posicao, l.nome, l.ie, l.semVaf ? QVariant() : QVariant(l.vaf),
                           l.semAnterior ? QVariant() : QVariant(l.vafAnterior), l.diferenca});
    };
    lista(QStringLiteral("Maiores VAF"), p.maioresVaf);
    lista(QStringLiteral("Maiores quedas"), p.maioresQuedas);

    CursorMemoria cursor({QStringLiteral("QUADRO"), QStringLiteral("POSICAO"), QStringLiteral("DESCRICAO"),
                          QStringLiteral("IE"), QStringLiteral("VALOR"), QStringLiteral("VALOR_ANTERIOR"),
                          QStringLiteral("DIFERENCA")},
                         linhas);
    cursor.reinicia();
    GravaArquivoCsv(cursor, arquivo, true);
}
