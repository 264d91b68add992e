#include "support/relatoriosvafteste.h"

#include "data/executasql.h"

// Sums worked out by hand from the rows below; the golden files must show them. Amounts print
// with "###,###,###,##0" (whole reais, halves away from zero), so a sum is rounded once, after adding.
//
// Item 8, 001 (every situation and year; needs an ATIVOS row and a DEC_VAF row):
//   CNAE 10-00: 101 (1.500), 104 (null)                 2 rows, sum 1.500
//   CNAE 46-00: 102 (0), 103 (-250), 105 (700), 108 (5.000) 4 rows, sum 5.450
//   CNAE 47-00: 106 (400), 107 (900), 110 (350), 112 (0)  4 rows, sum 1.650
// Item 10, report 1 (regime 01, stock row, DEC_VAF of the same regime, accepted, first delivery up to
// the limit, DEC_VAF of the municipality):
//   001 P: 101, 102, 103, 104, 109 (105 has no stock, 106 a DEC_VAF of regime 58, 107 is late, 108 refused)
//          compose: 3 rows, outputs 6.300, inputs 4.000, other inputs 500, VAF 1.800; 104 (null) nowhere;
//          do not compose: 1 row (103), 250
//   001 D: 107 joins: compose 4 rows, outputs 7.300, inputs 4.100, other inputs 500, VAF 2.700; 1 row, 250
//   all P: ALVORADA (5 rows), BARRA 201, BELA VISTA 301 (003), 302 (004), 303 (003) by registration:
//          compose 6 rows, outputs 10.400, inputs 4.700, other 500, VAF 5.200; do not: 2 rows, 350
// Item 10, report 2 (regime 58): 001 P: 110 (350), 111 (-40), 112 (0): compose 2 rows 350, not 1 row 40
//          all P: + 202 (120): compose 3 rows 470, not 1 row 40
// Item 10, report 3 (VAF_MUDANCA_MUNIC): 001: CINCO (null), UM (1.000), DOIS (-200), TRÊS (0):
//          compose 2 rows 1.000, not 1 row 200; all: + QUATRO (450): compose 3 rows 1.450, not 1 row 200
// Item 15 (accepted, base year 2023, a DEC_VAF row), 001 by name: ALFA 1.500/1.200 (300), BETA 0/50
//   (-50), DELTA null/300 (-300, empty in the CSV), EPSILON 700/null (700, empty), ETA 900/1.000 (-100),
//   GAMA -250/-100 (-150), KAPPA 350/100 (250), LAMBDA -40/null (-40, empty), MI 0/0 (0), ZETA 400/400 (0)
//   positives (> 0) of the year 3.850, negatives (<= 0) -290; of the year before 3.050 and -100
//   all: + 201 2.000/1.800, 202 120/100, 301 600/500, 302 800/null, 303 -100/0:
//   year 7.370 and -390; year before 5.450 and -100
// Item 16 (DEC_SIMEI): 001: UM 5.000, DOIS 0, TRÊS -300, QUATRO null: compose 2 rows 5.000, not 1 row 300
//   all: + CINCO 700, SEIS 250: compose 4 rows 5.950, not 1 row 300
// Item 9 (MUNIC_INDICES): money "R$ ###,###,###,###,##0.00", index "0.000000;-;-":
//   001 P 0,1234567 -> "0,123457"; 001 D 0,125 -> "0,125000"; 002 P 0 -> "-" (and nulls print empty);
//   003 P 1,5 -> "1,500000"; 004 P 12,3456789 -> "12,345679"; 004 D -0,25 -> "-"; 002 D: no row.
//   "Separados" writes one file: P 4 rows (001 to 004), D 2 rows (001, 004).
// Item 11 (MUNIC_VAFA), ordered by the establishment's code, grouped by its name:
//   001 P: BARRA DE SÃO FRANCISCO 15.000 + -500 = 14.500; BELA VISTA (003 and 004 side by side)
//          20.000,4 + 10.000,4 = 30.000,8 -> "30.001"; CACHOEIRA ALTA 0; CAMPO DOURADO null -> 0;
//          total 44.500,8 -> "44.501"
//   001 D: BARRA 16.000; BELA VISTA 21.000; total 37.000
//   all P: ALVORADA 3.000; BARRA 14.500; BELA VISTA 20.000,4 + 700 + 10.000,4 = 30.700,8 -> "30.701";
//          CACHOEIRA 0; CAMPO DOURADO 0; total 48.200,8 -> "48.201"
//   CNPJ on the page: 12345678000190 -> 12.345.678/0001-90; 12345678 -> 12.345.678/-;
//   1234567890123 -> 12.345.678/9012-3; blank and null unchanged. The CSV keeps the digits.
// Item 12 (MUNIC_VAFB "D" of the municipality; "000" rows only in the CSV), own credit from the
//   MUNIC_INDICES row of the chosen index:
//   001 P: 002 700/300/1.000, 003 2.000,4/500,2/2.500,6, 004 0/0/0 -> internal credit 2.700, 800, 3.501;
//          own credit 9.000 + 3.000 = 12.000 (the D row would give 9.500 + 3.100)
//   001 D: 002 800/300/1.100 -> 800, 300, 1.100; own credit 9.500 + 3.100 = 12.600
//   002 P: 001 200/100/300; own credit of a row with nulls: 0 + 0 = 0
// Item 13 (MUNIC_VAFB "C"; every row prints, "000" too):
//   001 P: 002 600/200/800, 005 -30/-20/-50, 000 100/null/120 -> totals 670, 180, 870
//   001 D: 002 700/200/900; 002 P: no row
// Item 14 (MUNIC_INDICES): 001 P debit 700 credit 1.500; 001 D 0 and 1.600; 002 P 200 and null (0);
//   004 P 100,25 -> "100" and 250,5 -> "251"

namespace
{

QDate d(int dia, int mes, int ano = 2024)
{
    return QDate(ano, mes, dia);
}

const QVariant N = QVariant(QMetaType(QMetaType::Double)); // a null amount
const QVariant SemData = QVariant(QMetaType(QMetaType::QDate));
const QVariant SemTexto = QVariant(QMetaType(QMetaType::QString));

struct Declaracao {
    int id;
    const char *municipio, *ie, *nome, *situacao, *regime;
    int exercicio;
    QDate primeira;
    // the DEC_VAF row: none when regimeVaf is null
    const char *regimeVaf;
    QVariant saidas, entradas, outras, totalEntradas, vaf, anterior;
    bool estoque;
    const char *cnae; // the ATIVOS row and its activity; none when null
};

} // namespace

RelatoriosVafTeste::RelatoriosVafTeste(bool municipioZero) : RelatoriosTeste(false)
{
    const QSqlDatabase &db = dm->MainConnection();
    ExecutaSql(db, "UPDATE MUNICIPIOS SET MUNIC_NOME = 'BELA VISTA' WHERE MUNIC_CODIGO = '004'");
    if (municipioZero)
        ExecutaSql(db, "INSERT INTO MUNICIPIOS (MUNIC_CODIGO, MUNIC_NOME) VALUES ('000', 'MUNICÍPIO ZERO')");

    const Declaracao declaracoes[] = {
        // id  munic  IE            name                       sit  reg   year  first delivery
        //     DEC_VAF regime, outputs, inputs, other inputs, total inputs, VAF, previous year; stock; CNAE
        {101, "001", "0010000101", "ALFA INDÚSTRIA LTDA", "E", "01", 2023, d(10, 3), "01", 5000, 3000, 500,
         3500, 1500, 1200, true, "10"},
        // first delivered on the provisional limit day; VAF zero composes the index
        {102, "001", "0010000102", "BETA COMÉRCIO", "E", "01", 2023, d(15, 3), "01", 800, 800, 0, 800, 0, 50,
         true, "46"},
        {103, "001", "0010000103", "GAMA SERVIÇOS", "E", "01", 2023, d(1, 3), "01", 100, 300, 50, 350, -250,
         -100, true, "46"},
        {104, "001", "0010000104", "DELTA LTDA", "E", "01", 2023, d(2, 3), "01", N, N, N, N, N, 300, true,
         "10"},
        {105, "001", "0010000105", "EPSILON SEM ESTOQUE", "E", "01", 2023, d(5, 3), "01", 900, 200, 0, 200,
         700, N, false, "46"},
        {106, "001", "0010000106", "ZETA OUTRO REGIME", "E", "01", 2023, d(6, 3), "58", 400, 0, 0, 0, 400,
         400, true, "47"},
        // between the provisional and the definitive limit
        {107, "001", "0010000107", "ETA ATRASADA", "E", "01", 2023, d(20, 3), "01", 1000, 100, 0, 100, 900,
         1000, true, "47"},
        {108, "001", "0010000108", "TETA RECUSADA", "R", "01", 2023, d(1, 3), "01", 6000, 1000, 0, 1000, 5000,
         4000, true, "46"},
        {109, "001", "0010000109", "IOTA EXERCÍCIO ANTERIOR", "E", "01", 2022, d(1, 3, 2023), "01", 500, 200,
         0, 200, 300, 250, true, nullptr},
        {110, "001", "0010000110", "KAPPA SIMPLES", "E", "58", 2023, d(1, 3), "58", 350, 0, 0, 0, 350, 100,
         false, "47"},
        {111, "001", "0010000111", "LAMBDA SIMPLES", "E", "58", 2023, d(2, 3), "58", 10, 50, 0, 50, -40, N,
         false, nullptr},
        {112, "001", "0010000112", "MI SIMPLES", "E", "58", 2023, d(3, 3), "58", 0, 0, 0, 0, 0, 0, false,
         "47"},
        {113, "001", "0010000113", "NU SEM VAF", "E", "01", 2023, d(3, 3), nullptr, N, N, N, N, N, N, false,
         "46"},
        {201, "002", "0020000201", "NU COMÉRCIO", "E", "01", 2023, d(1, 3), "01", 2500, 500, 0, 500, 2000,
         1800, true, "46"},
        {202, "002", "0020000202", "XI SIMPLES", "E", "58", 2023, d(1, 3), "58", 120, 0, 0, 0, 120, 100,
         false, nullptr},
        // 003 and 004 share a name; their registrations interleave
        {301, "003", "0030000301", "OMICRON BELA", "E", "01", 2023, d(1, 3), "01", 700, 100, 0, 100, 600, 500,
         true, "10"},
        {302, "004", "0030000302", "PI BELA NOVA", "E", "01", 2023, d(1, 3), "01", 900, 100, 0, 100, 800, N,
         true, "10"},
        {303, "003", "0030000303", "RO BELA", "E", "01", 2023, d(1, 3), "01", 50, 150, 0, 150, -100, 0, true,
         "10"},
    };
    for (const Declaracao &x : declaracoes) {
        ExecutaSql(
            db,
            "INSERT INTO DECLARACOES (DEC_ID, MUNIC_CODIGO, DEC_IE, DEC_EXERCICIO, DEC_NOME, DEC_SITUACAO, "
            "REG_CODIGO, DEC_PRIM_ENTREGA, DEC_ENTREGA_DATA, RESP_NOME, DEC_SUBSTITUICAO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'CONTADOR VAF', 'N')",
            {x.id, x.municipio, x.ie, x.exercicio, QString::fromUtf8(x.nome), x.situacao, x.regime,
             x.primeira, x.primeira});
        if (x.regimeVaf)
            ExecutaSql(
                db,
                "INSERT INTO DEC_VAF (DEC_ID, MUNIC_CODIGO, REG_CODIGO, SAIDAS_VAF, ENTRADAS_VAF, "
                "OUTRAS_ENTRADAS_VAF, TOTAL_ENTRADAS_VAF, TOTAL_GERAL_VAF, TOTAL_GERAL_VAF_ANO_ANTERIOR) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {x.id, x.municipio, x.regimeVaf, x.saidas, x.entradas, x.outras, x.totalEntradas, x.vaf,
                 x.anterior});
        if (x.estoque)
            ExecutaSql(db, "INSERT INTO DEC_ESTOQUE (DEC_ID, TOTAL_INICIAL, TOTAL_FINAL) VALUES (?, ?, ?)",
                       {x.id, 100.0 + x.id, 200.0 + x.id});
        if (x.cnae)
            ativo(*dm, x.ie, x.municipio, QString::fromUtf8(x.nome), "S", "CONTADOR VAF", 0.0, x.cnae);
    }

    // contributor, registration, establishment, name, first delivery, credit, CNPJ
    const struct {
        const char *contribuinte, *ie, *estabelecimento, *nome;
        QVariant primeira, credito;
        const char *cnpj;
    } creditos[] = {
        {"001", "0019000001", "001", "SIMEI UM", d(10, 5, 2020), 5000, "11111111000111"},
        {"001", "0019000002", "002", "SIMEI DOIS", d(1, 1, 2021), 0, "22222222000122"},
        {"001", "0019000003", "001", "SIMEI TRÊS", SemData, -300, ""},
        {"001", "0019000004", "001", "SIMEI QUATRO", d(2, 2, 2022), N, "33333333"},
        {"002", "0029000001", "002", "SIMEI CINCO", d(3, 3, 2023), 700, "55555555000155"},
        {"004", "0049000001", "004", "SIMEI SEIS", d(3, 3, 2023), 250, "66666666000166"},
    };
    for (const auto &c : creditos)
        ExecutaSql(
            db,
            "INSERT INTO DEC_SIMEI (COD_MUNIC_CONTRIBUINTE, IE, COD_MUNIC_ESTABELECIMEN, NOME_CONTRIBUINTE, "
            "DT_PRIMEIRA_ENTREGA, VLR_CREDITO, CNPJ_CONTRIBUINTE) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {c.contribuinte, c.ie, c.estabelecimento, QString::fromUtf8(c.nome), c.primeira, c.credito,
             c.cnpj});
    const struct {
        const char *contribuinte, *ie, *estabelecimento, *nome;
        QVariant primeira, credito;
        const char *cnpj;
    } mudancas[] = {
        {"001", "0059000001", "002", "MUDOU UM", d(1, 2, 2023), 1000, "77777777000177"},
        {"001", "0059000002", "003", "MUDOU DOIS", d(1, 3, 2023), -200, "77777777000178"},
        {"001", "0059000003", "004", "MUDOU TRÊS", d(1, 4, 2023), 0, "77777777000179"},
        {"001", "0059000005", "001", "MUDOU CINCO", d(1, 5, 2023), N, ""},
        {"002", "0059000004", "001", "MUDOU QUATRO", d(1, 6, 2023), 450, "77777777000180"},
    };
    for (const auto &m : mudancas)
        ExecutaSql(
            db,
            "INSERT INTO VAF_MUDANCA_MUNIC (VMM_COD_MUNIC_CONTRIBUINTE, VMM_IE, VMM_COD_MUNIC_ESTABELECIMEN, "
            "VMM_NOME_CONTRIBUINTE, VMM_DT_PRIMEIRA_ENTREGA, VMM_VLR_CREDITO, VMM_CNPJ_CONTRIBUINTE) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {m.contribuinte, m.ie, m.estabelecimento, QString::fromUtf8(m.nome), m.primeira, m.credito,
             m.cnpj});

    // index type, municipality, VAF A own and external credit, VAF B internal credit, own credit and
    // debit, VAF C credit and debit, net value, index, state VAF, VAF B from AF and from TALMO
    const struct {
        const char *tipo, *municipio;
        QVariant vafaProprio, externo, interno, proprioB, debito, acertoCred, acertoDeb, liquido;
        const char *indice;
        QVariant estadual, af, talmo;
    } indices[] = {
        {"P", "001", 1234567.89, 45000.5, 30000, 12000, 8000.25, 1500, 700, 1314368.14, "0,1234567", 5e9,
         9000, 3000},
        {"D", "001", 1300000, 46000, 31000, 12500, 8100, 1600, 0, 1383000, "0,125", 5.1e9, 9500, 3100},
        {"P", "002", 2000, 0, N, 0, 150, N, 200, 1650, "0", 5e9, N, N},
        {"P", "003", 600, 0, 0, 0, 0, 0, 0, 600, "1,5", 5e9, 0, 0},
        {"P", "004", 800, 0, 0, 0, 0, 250.5, 100.25, 950.25, "12,3456789", 5e9, 0, 0},
        {"D", "004", 800, 0, 0, 0, 0, 0, 0, 800, "-0,25", 5.1e9, 0, 0},
    };
    for (const auto &i : indices)
        ExecutaSql(
            db,
            "INSERT INTO MUNIC_INDICES (INDICE_CODIGO, MUNIC_CODIGO, VAFAPROPRIO, VAFACREDEXT, VAFBCREDINT, "
            "VAFBCREDPROP, VAFBDEB, ACERTOCRED, ACERTODEB, VALLIQUIDO, INDICE, VAFESTADUAL, VAFB_VALOR_AF, "
            "VAFB_VALOR_TALMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {i.tipo, i.municipio, i.vafaProprio, i.externo, i.interno, i.proprioB, i.debito, i.acertoCred,
             i.acertoDeb, i.liquido, i.indice, i.estadual, i.af, i.talmo});

    // index type, municipality credited, registration, name, first delivery, credit, establishment,
    // CNPJ, activity, subdivision, regime (the taxpayer's municipality is the establishment's)
    const struct {
        const char *tipo, *municipio, *ie, *nome;
        QVariant primeira, credito;
        const char *estabelecimento;
        QVariant cnpj;
        const char *cnae;
        QVariant desmembramento;
        const char *regime;
    } vafa[] = {
        {"P", "001", "0020000201", "NU COMÉRCIO", d(1, 3), 15000, "002", "12345678000190", "4711301", "00",
         "01"},
        {"P", "001", "0030000301", "OMICRON BELA", d(2, 3), 20000.4, "003", "98765432000110", "10", "00",
         "01"},
        {"P", "001", "0030000302", "PI BELA NOVA", d(3, 3), 10000.4, "004", "12345678", "46", "00", "01"},
        {"P", "001", "0050000001", "SEM CNPJ", d(4, 3), 0, "005", "", "47", SemTexto, "58"},
        {"P", "001", "0020000202", "XI SIMPLES", d(5, 3), -500, "002", "11222333000144", "47", "00", "58"},
        {"P", "001", "0060000001", "CREDITO NULO", SemData, N, "006", SemTexto, "49", "00", "01"},
        {"D", "001", "0020000201", "NU COMÉRCIO", d(1, 3), 16000, "002", "12345678000190", "4711301", "00",
         "01"},
        {"D", "001", "0030000301", "OMICRON BELA", d(2, 3), 21000, "003", "98765432000110", "10", "00", "01"},
        {"P", "002", "0010000101", "ALFA INDÚSTRIA LTDA", d(10, 3), 3000, "001", "11111111000111", "10", "00",
         "01"},
        {"P", "002", "0030000303", "RO BELA", d(11, 3), 700, "003", "1234567890123", "10", "00", "01"},
    };
    for (const auto &v : vafa)
        ExecutaSql(
            db,
            "INSERT INTO MUNIC_VAFA (TIPOINDICE, MUNIC_CODIGO, VAFA_IE, VAFA_NOME, VAFA_PRIMENTREGA, "
            "VAFA_CREDITO, MUNIC_CODIGO_CONTRIB, MUNIC_ESTABELECIMENTO, CNPJ_ESTABELECIMENTO, CNAEF_ID, "
            "DESMEMBRAMENTO, REG_CODIGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {v.tipo, v.municipio, v.ie, QString::fromUtf8(v.nome), v.primeira, v.credito, v.estabelecimento,
             v.estabelecimento, v.cnpj, v.cnae, v.desmembramento, v.regime});

    // index type, credit ("C") or debit ("D"), origin, destination, value, AF, TALMO
    const struct {
        const char *tipo, *creditoDebito, *origem, *destino;
        QVariant valor, af, talmo;
    } vafb[] = {
        {"P", "D", "001", "002", 1000, 700, 300}, {"P", "D", "001", "003", 2500.6, 2000.4, 500.2},
        {"P", "D", "001", "000", 999, 900, 99},   {"P", "D", "001", "004", 0, 0, 0},
        {"P", "C", "001", "002", 800, 600, 200},  {"P", "C", "001", "005", -50, -30, -20},
        {"P", "C", "001", "000", 120, 100, N},    {"D", "D", "001", "002", 1100, 800, 300},
        {"D", "C", "001", "002", 900, 700, 200},  {"P", "D", "002", "001", 300, 200, 100},
    };
    for (const auto &b : vafb)
        ExecutaSql(
            db,
            "INSERT INTO MUNIC_VAFB (VAFB_INDICE, VAFB_CREDDEB, MUNIC_ORIGEM, MUNIC_DESTINO, VAFB_VALOR, "
            "VAFB_VALOR_AF, VAFB_VALOR_TALMO) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {b.tipo, b.creditoDebito, b.origem, b.destino, b.valor, b.af, b.talmo});
}
