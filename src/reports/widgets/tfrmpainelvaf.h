#pragma once

#include "reports/painelvaf.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;
class SaidaRelatorio;
class TdmPrincipal;
class UserInterface;
class VisaoPainelVaf;

// "Painel do VAF": one municipality and index type at a glance, with the ways into the lists, the
// declarations, the dossier and the letters. Reads only; the figures are computed once, on opening.
class TfrmPainelVaf : public QDialog
{
    Q_OBJECT
  public:
    // `saida`: where the lists of the counts go; the report preview when null.
    TfrmPainelVaf(TdmPrincipal &dm, const QString &codigoMunicipio, QChar indice, SaidaRelatorio *saida,
                  QWidget *parent);
    TfrmPainelVaf(TdmPrincipal &dm, const QString &codigoMunicipio, QChar indice, QWidget *parent = nullptr);
    // A panel already computed (tests).
    TfrmPainelVaf(TdmPrincipal &dm, PainelVaf painel, SaidaRelatorio *saida, QWidget *parent);
    ~TfrmPainelVaf() override;

    VisaoPainelVaf *visao = nullptr;
    QPushButton *btnExportarPng = nullptr;
    QPushButton *btnExportarCsv = nullptr;
    QPushButton *btnDossie = nullptr;
    QPushButton *btnCartas = nullptr;
    QPushButton *btnFechar = nullptr;

    const PainelVaf &painel() const { return m_painel; }

    void exportaPng();
    void exportaCsv();
    void geraDossie();
    void geraCartas();
    void abreDeclaracao(const QString &ie);
    void abreLista(int contagem); // VisaoPainelVaf::Contagem

    // The report of each count's list (items of the report window).
    static int itemDaContagem(int contagem);

    // How a taxpayer's declaration is shown: the program gives the declarations browser (a library
    // built on this one); nothing opens until it is given.
    using AberturaDeclaracao = std::function<void(TdmPrincipal &, const QString &ie)>;
    static void defineAberturaDeclaracao(AberturaDeclaracao abertura);

  private:
    void montaTela();
    void gravaArquivo(const QString &titulo, const QString &sufixo, const QString &filtro,
                      const QString &feito, const std::function<void(const QString &)> &grava);

    TdmPrincipal &m_dm;
    UserInterface &m_ui;
    PainelVaf m_painel;
    std::unique_ptr<SaidaRelatorio> m_saidaPropria;
    SaidaRelatorio *m_saida = nullptr;
};

// The panel from the main menu, or from the report window when no single municipality is chosen
// there: asks for the municipality and the index (`codigo` and `indice` first offered, else the
// last municipality of the reports), then opens it.
void AbrePainelVaf(TdmPrincipal &dm, const QString &codigo = {}, QChar indice = u'P',
                   SaidaRelatorio *saida = nullptr);
