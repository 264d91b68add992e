#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

class TdmPrincipal;

// Where a municipality's VAF comes from for one index type, the taxpayers who weigh most on it or
// fell most against the previous year, and the counts of the municipal summary: what the clerk
// looks at first when the state publishes the index. Read-only.

// The composition as the municipal statements print it (items 9 to 14).
struct ComposicaoVaf {
    double vafAProprio = 0;        // VAF A, the taxpayers' own
    double vafACreditoExterno = 0; // VAF A, credits received from other municipalities
    double vafBCredito = 0;        // VAF B, internal credits ("Crédito Interno")
    double vafBDebito = 0;         // VAF B, debits
    double vafC = 0;               // VAF C, adjustments of the year before (credit - debit)
    double vafLiquido = 0;         // the net value the index is computed on
    double indice = 0;
    bool temIndice = false; // the state delivered the index of this type

    // The rest of the index statement (item 9); vafC is acertoCredito - acertoDebito.
    double vafBCreditoProprio = 0;
    double acertoCredito = 0;
    double acertoDebito = 0;
    double vafEstadual = 0;
    // The same figures added up from the state's detail rows, as the detail statements total them:
    // "Total geral" of the external credits (item 11), the internal credit of the mirror (item 12)
    // and the debits (item 13). Where they differ from the consolidated figures above the state's
    // own numbers disagree: a point to contest.
    double creditoExternoDetalhado = 0;
    double creditoInternoDetalhado = 0;
    double debitoDetalhado = 0;
};

// One taxpayer of the lists (as item 15 computes VAF, previous VAF and difference).
struct LinhaPainel {
    QString ie;
    QString nome;
    double vaf = 0;
    double vafAnterior = 0;
    double diferenca = 0;     // vaf - vafAnterior
    qint64 decId = 0;         // the declaration, to open it in the declarations browser
    bool semVaf = false;      // TOTAL_GERAL_VAF is null (vaf holds 0)
    bool semAnterior = false; // no previous-year value (vafAnterior holds 0)
};

// The counts at a glance, each the total the list it opens prints: taxpayers obliged to declare
// (item 1), declarations accepted with a first delivery up to the index's limit date (item 0),
// refusals (item 6: one per refused delivery of a declaration never accepted), omitted taxpayers
// (items 3 and 4) and declarations accepted after the definitive limit date (item 2).
struct ContagensPainel {
    int ativos = 0;
    int aceitas = 0;
    int recusadas = 0;
    int omissos = 0;
    int atrasadas = 0; // delivered after the limit date
};

// The counts the capture stored for the municipality (MUNIC_RESUMO). They count every declaration of
// a registration found among the active taxpayers, of any year and date, so they may differ from
// the lists' counts above; existe is false when the capture stored none.
struct ResumoMunicipal {
    bool existe = false;
    int ativos = 0;
    int aceitos = 0;
    int recusados = 0;
    int omissos = 0;
};

struct PainelVaf {
    QString codigoMunicipio;
    QString nomeMunicipio;
    QString anoBase;
    QChar indice = u'P'; // 'P' provisional, 'D' definitive
    QDate dataLimite;    // of that index
    ComposicaoVaf composicao;
    // The rows of the comparison of the base year with the year before (item 15: accepted
    // declarations of the base year), equal values in its order (by name). The largest VAF are the
    // rows it totals as positive: a null, zero or negative VAF adds nothing and is left out. A fall
    // is a row whose printed difference is below zero, a missing value counting as 0: a null VAF
    // falls by the whole previous value, a missing previous value is no fall.
    QList<LinhaPainel> maioresVaf;    // the twenty largest VAF, largest first
    QList<LinhaPainel> maioresQuedas; // the twenty largest falls, largest fall first
    ContagensPainel contagens;
    ResumoMunicipal resumo;
    QDate dataLimiteDefinitivo; // of the late count; null when not set (atrasadas is then 0)
};

// The panel of one municipality and index type; raises OrbelError (Portuguese) when the
// municipality is unknown, the index type is neither 'P' nor 'D', its limit date is not set, or the
// database cannot be read. An index the state has not delivered is no error (temIndice false).
PainelVaf CalculaPainelVaf(TdmPrincipal &dm, const QString &codigoMunicipio, QChar indice);

// The `quantos` largest falls against the previous year, largest first, as the panel's (the letters
// use more than the panel's twenty); raises as CalculaPainelVaf for an unknown municipality.
QList<LinhaPainel> MaioresQuedasVaf(TdmPrincipal &dm, const QString &codigoMunicipio, int quantos);

// The panel as a CSV file (Windows-1252, ";", a header row, CR LF): one table whose QUADRO column
// names the block (panel, composition, the state's detail, counts, largest VAF, largest falls);
// written whole or not at all, an error naming the file when it cannot be.
void GravaCsvPainel(const PainelVaf &painel, const QString &arquivo);
