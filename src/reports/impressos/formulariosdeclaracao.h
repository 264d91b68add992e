#pragma once

#include "reports/impressos/formulario.h"

// REG_CODIGO and TIPO_CONTRIB_CODIGO of the declaration as whole numbers, for the choice of the
// layouts; a text that is none raises OrbelError with a message that says so.
int RegimeDaDeclaracao(const DadosFormulario &dados);
int TipoDaDeclaracao(const DadosFormulario &dados);

// The nine printouts of a declaration, each its blocks in the order the page shows them.

// The VAF sheet with the exclusions, the operation totals and the stock.
class TForm_imp_Vaf : public Formulario
{
  public:
    TForm_imp_Vaf();
};

// The VAF sheet of the Simples Nacional regimes (58, 59); the print dialog switches the exclusions
// off for the microenterprises.
class TForm_imp_Vaf_SN : public Formulario
{
  public:
    explicit TForm_imp_Vaf_SN(bool exclusoes = true);
};

// Other entries by source (Simples Nacional regimes): one section per kind of detail.
class TForm_imp_VafOutrasEntradas : public Formulario
{
  public:
    TForm_imp_VafOutrasEntradas();
};

// The VAF details by type (every other regime): the eight per-type sets must be open.
class TForm_imp_VafOutrasEntradas_Simples_Nacional : public Formulario
{
  public:
    TForm_imp_VafOutrasEntradas_Simples_Nacional();
};

// The complete DAMEF summary (REG_CODIGO up to 3).
class TForm_imp_Damef_DebCred : public Formulario
{
  public:
    TForm_imp_Damef_DebCred();
};

// The simplified declaration (REG_CODIGO above 3).
class TForm_imp_Damef_Simplificada : public Formulario
{
  public:
    TForm_imp_Damef_Simplificada();
};

class TForm_imp_Damef_Entradas : public Formulario
{
  public:
    TForm_imp_Damef_Entradas();
};

class TForm_imp_Damef_Saidas : public Formulario
{
  public:
    TForm_imp_Damef_Saidas();
};

// Every delivery of the declaration, newest first; the year of its page header is the base year.
class TForm_rel_historico : public Formulario
{
  public:
    explicit TForm_rel_historico(const QString &anoExercicio);
};
