#pragma once

#include <QString>

// What the database engine, Qt or Firebird's tools say is English and meant for a technician. The
// clerk reads our own sentence, saying what to do; the original text goes to the log for support.
namespace TextoDoMotor
{
// Our sentence for one known text of the engine or a tool; empty when the text is not known.
QString explica(const QString &texto);

// Whether a line reads as the engine's English rather than as one of our Portuguese sentences.
bool ehTextoDoMotor(const QString &linha);

// A message as the clerk should read it: our lines stay, the engine's lines become our sentence
// (each sentence once, a general one when the text is unknown). When something was replaced the
// whole original message is written to the log.
QString paraOUsuario(const QString &mensagem);
} // namespace TextoDoMotor

// Appends a line, with date and time, to the log of the program folder (LogORBEL.txt), for
// support: Qt's own messages and the engine texts taken out of messages. Never raises.
void GravaLogSuporte(const QString &linha);

// Sends Qt's warnings and debug lines to that log instead of the terminal: they are English, and
// meant for support.
void InstalaRegistroDoQt();
