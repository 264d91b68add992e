#pragma once

#include "support/moduloteste.h"

#include <QStringList>

// A seeded home with hand-made declarations for the printouts: each with a row in every one-row
// detail table (each amount a distinct value, so a field read from the wrong column shows), the
// Simples Nacional details, VAF details and history rows asked for.
struct ImpressosTeste : ModuloTeste {
    struct Declaracao {
        int id = 1;
        QString regime = QStringLiteral("02");
        QString tipo = QStringLiteral("1");
        QString escrita = QStringLiteral("S"); // ESCRITA_CONTABIL
        QStringList semLinha;                  // one-row tables left without their row
        QStringList detalhesSN;                // DEC_DET_ tables given `linhasSN` rows each
        int linhasSN = 2;
        QStringList tiposVaf;         // DEC_VAFDETALHES types given a row each ("03", "05")
        QStringList origensHistorico; // a history row per entry, its HIST_ORIGEM, oldest first
        bool nulos = false;           // every amount of the one-row tables null
    };

    ImpressosTeste() { inicia(); }

    void cria(const Declaracao &d);
    // Loads the declaration as the browser's print action does: details attached, one row.
    void carrega(int id);
};
