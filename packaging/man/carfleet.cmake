# The manual page of carfleet, in English and in French (manpage.cmake lays
# both out). In the dialogue, {braces} mark what the user types.
set(summary_en "enter vehicles of both kinds until STOP, then show them all and the sum of their taxes")
set(summary_fr "saisir des véhicules des deux types jusqu'à STOP, puis les afficher tous avec la somme de leurs taxes")
set(description_en [=[
\fBcarfleet\fR asks whether to enter a new vehicle; unless the answer is
exactly \fBSTOP\fR (in capitals, without blanks), it asks the kind (1 for a
utility vehicle, any other number for a car), enters the vehicle and asks
again. After \fBSTOP\fR it shows every vehicle in the order of entry, each
after a line \fB**\fR, with its own tax, and then the sum of their taxes. When
the input ends at the question, before any answer, the program takes it as
\fBSTOP\fR. It teaches an owning collection of vehicles of both kinds.]=])
set(description_fr [=[
\fBcarfleet\fR demande s'il faut saisir un nouveau véhicule\~; sauf si la
réponse est exactement \fBSTOP\fR (en majuscules, sans blanc), il demande le
type (1 pour un utilitaire, tout autre nombre pour une voiture), saisit le
véhicule et repose la question. Après \fBSTOP\fR il affiche tous les véhicules
dans l'ordre de saisie, chacun après une ligne \fB**\fR, avec sa propre taxe,
puis la somme de leurs taxes. Quand l'entrée se termine à la question, avant
toute réponse, le programme la traite comme \fBSTOP\fR. Il enseigne une
collection qui possède des véhicules des deux types.]=])
set(dialogue [=[
Saisie nouvelle voiture (STOP ou autre) ? {oui}
Type du vehicule (1 : utilitaire, autre : normal) ? {0}
Saisie d'une voiture :
Marque = {Alpha}
Age = {10}
Puissance fiscale = {7}
Saisie nouvelle voiture (STOP ou autre) ? {oui}
Type du vehicule (1 : utilitaire, autre : normal) ? {1}
Saisie d'une voiture :
Marque = {Beta}
Age = {4}
Puissance fiscale = {9}
Cubage : {2000}
Saisie nouvelle voiture (STOP ou autre) ? {STOP}
>>> Affichage de la liste des vehicules <<<
**
Affichage d'une voiture :
Marque = Alpha
Age = 10
Puissance fiscale = 7
Taxe =  2.6000000000000000E+002
**
Affichage d'une voiture :
Marque = Beta
Age = 4
Puissance fiscale = 9
Taxe =  3.1000000000000000E+002
Cubage : 2000
Somme des taxes =  5.7000000000000000E+002]=])
