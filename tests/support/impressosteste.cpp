/*
 * Fills the main database with one declaration and its detail rows for report tests, then loads it
 * as the current declaration. cria writes the DECLARACOES row with fixed texts, then one row per
 * detail table through insere with distinct amounts, plus optional Simples detail, VAF detail and
 * history rows, all driven by the Declaracao fields. carrega reselects cdsDeclaracoes on that
 * DEC_ID and links its details.
 */
#include "support/impressosteste.h"

#include "data/executasql.h"

#include <QSqlField>
#include <QSqlRecord>

namespace
{

// Inserts a row with every amount column set to its own value (1000 times its position, plus 0.6,
// so that the mask's rounding shows) and the given texts.
void insere(const QSqlDatabase &db, const QString &tabela, const QVariantMap &fixos, bool nulos, int semente)
{
    // Columns come from the table's record, so any Double column a table gains is filled without
    // change here.
    const QSqlRecord r = db.record(tabela);
    QStringList colunas, marcas;
    QVariantList valores;
    for (int i = 0; i < r.count(); ++i) {
        const QSqlField f = r.field(i);
        QVariant v;
        // Only fixed values and Double columns are written; every other column is left out of the
        // INSERT and gets the table's default or null.
        if (fixos.contains(f.name()))
            v = fixos.value(f.name());
        else if (f.metaType().id() == QMetaType::Double)
            v = nulos ? QVariant(QMetaType(QMetaType::Double)) : QVariant(1000.0 * (semente + i) + 0.6);
        else
            continue;
        colunas << f.name();
        marcas << QStringLiteral("?");
        valores << v;
    }
    ExecutaSql(
        db,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(u','), marcas.join(u',')),
        valores);
}

} // namespace

void ImpressosTeste::cria(const Declaracao &d)
{
    const QSqlDatabase db = dm->MainConnection();
    // 00100000 plus the id in two digits, so id 7 gives 0010000007; the protocol below is 2023
    // plus the id padded to 16 digits.
    const QString ie = QStringLiteral("00100000%1").arg(d.id, 2, 10, QChar(u'0'));
    ExecutaSql(
        db,
        "INSERT INTO DECLARACOES (DEC_ID, MUNIC_CODIGO, DEC_IE, DEC_EXERCICIO, DEC_NOME, DEC_SITUACAO, "
        "REG_CODIGO, TIPO_CONTRIB_CODIGO, ESCRITA_CONTABIL, RESP_NOME, RESP_DDD, RESP_TELEFONE, RESP_MAIL, "
        "CONT_ENDERECO, CONT_BAIRRO, CONT_CEP, CONT_AGPOSTAL, CONT_CXPOSTAL, CONT_DDD, CONT_FONE, "
        "NOME_MUNICIPIO, DEC_MES_INICIAL, DEC_MES_FINAL, CNAEF_ID, DESMEMBRAMENTO, DEC_PROTOCOLO, "
        "DEC_ENTREGA_DATA, DEC_ENTREGA_HORA, DEC_MUDOUMUNIC, DEC_SUBSTITUICAO) VALUES (?, '001', ?, 2023, "
        "?, 'E', ?, ?, ?, 'MARIA RESPONSÁVEL', '027', '33330001', 'maria@contab.com.br', 'RUA DAS FLORES "
        "10', "
        "'CENTRO', '29000000', 'AG1', 'CX12', '027', '32221111', 'ALVORADA DO NORTE', '01', '12', '4711302', "
        "'00', ?, '2024-03-15', '10:20:30', 'N', 'S')",
        {d.id, ie, QStringLiteral("COMÉRCIO %1 LTDA").arg(d.id), d.regime, d.tipo, d.escrita,
         QStringLiteral("2023%1").arg(d.id, 16, 10, QChar(u'0'))});
    const QString tabelas[] = {"DEC_DO",          "DEC_DRO",         "DEC_ESTOQUE",        "DEC_ENTESTADO",
                               "DEC_ENTOUTROS",   "DEC_ENTEXTERIOR", "DEC_SAIESTADO",      "DEC_SAIOUTROS",
                               "DEC_SAIEXTERIOR", "DEC_SIMPLES",     "DEC_ENTRADASSAIDAS", "DEC_VAFEXCLUSOES",
                               "DEC_TOTAL_SN",    "DEC_VAF"};
    // The seed rises by 100 per table even for tables skipped through semLinha, so each table's
    // amounts stay the same whichever others are left out.
    int semente = 1;
    for (const QString &t : tabelas) {
        semente += 100;
        if (!d.semLinha.contains(t))
            insere(db, t, {{"DEC_ID", d.id}, {"MUNIC_CODIGO", QStringLiteral("001")}}, d.nulos, semente);
    }
    // Simples detail rows alternate 002 for even i and 999 for odd i; their seeds step by 7,
    // continuing from the main tables.
    for (const QString &t : d.detalhesSN)
        for (int i = 0; i < d.linhasSN; ++i) // "999" has no name in MUNICIPIOS
            insere(db, t, {{"DEC_ID", d.id}, {"MUNIC_DETALHAMENTO", QLatin1String(i % 2 ? "999" : "002")}},
                   false, semente += 7);
    // One VAF detail row per type, at municipality 003 with 12.5 percent and a zero VALOR; other
    // Double columns still get seeded amounts.
    for (const QString &tipo : d.tiposVaf)
        insere(db, QStringLiteral("DEC_VAFDETALHES"),
               {{"DEC_ID", d.id},
                {"MUNIC_CODIGO", QStringLiteral("003")},
                {"TIPO_DETALHAMENTO", tipo},
                {"PERC_MUNIC", 12.5},
                {"VALOR", 0.0}},
               false, semente += 11);
    int h = 0;
    // h counts from 1: key id × 100 + h, protocol P1, P2 and so on, date the h-th of March 2024,
    // and HIST_SUBSTITUI S on every row after the first.
    for (const QString &origem : d.origensHistorico) {
        ++h;
        ExecutaSql(
            db,
            "INSERT INTO HISTORICO (HISTORICO_ID, DEC_ID, HIST_EXERCICIO, HIST_PROTOCOLO, HIST_DATA, "
            "HIST_HORA, "
            "HIST_ORIGEM, HIST_REGFINAL, HIST_TIPO, HIST_SUBSTITUI, HIST_ENTRADAS, HIST_SAIDAS, HIST_VAF, "
            "HIST_ERROS, HIST_SITUACAO) VALUES (?, ?, 2023, ?, ?, '09:00:00', ?, ?, '3', ?, 1500.5, 2500.25, "
            "1000, '01 05', 'E')",
            {d.id * 100 + h, d.id, QStringLiteral("P%1").arg(h), QDate(2024, 3, h), origem, d.regime,
             h > 1 ? QStringLiteral("S") : QStringLiteral("N")});
    }
}

void ImpressosTeste::carrega(int id)
{
    // The dataset is closed before its query and parameter change; LigaDetalhesDeclaracao then
    // links the details to the declaration it selects.
    dm->cdsDeclaracoes.close();
    dm->cdsDeclaracoes.setCommandText(QStringLiteral("SELECT * FROM DECLARACOES WHERE DEC_ID = :DEC_ID"));
    dm->cdsDeclaracoes.setParametro(QStringLiteral("DEC_ID"), id);
    dm->LigaDetalhesDeclaracao();
}
