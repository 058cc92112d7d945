// davaro2000 - engineering calculator for process plant design.
// The vessel support page's lists: the two support kinds, the models of each (the blanks in the
// saddle texts align their columns and are part of them), and the table a model names.
#pragma once

#include <string>
#include <vector>

// "鞍式支座" (saddles, JB/T4712-92) and "腿式支座" (legs, JB/T4713-92).
const std::vector<std::string> &SupportKinds();
const std::vector<std::string> &SaddleModels();
const std::vector<std::string> &LegModels();
// The models of a kind text; none for any other text.
const std::vector<std::string> &SupportModelsOf(const std::string &kindText);

// Saddles: "JB_T4712_92_" and the model text from its first "表" (several models share one table);
// legs: "JB_T4713_92_" and the model text's first character.
std::string SupportTableName(const std::string &kindText, const std::string &modelText);
