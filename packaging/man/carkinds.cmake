# The manual page of carkinds, in English and in French (manpage.cmake lays
# both out). In the dialogue, {braces} mark what the user types.
set(summary_en "enter a car or a utility vehicle and show it, with operations bound by the declared type")
set(summary_fr "saisir une voiture ou un utilitaire et l'afficher, avec des opérations liées au type déclaré")
set(description_en [=[
\fBcarkinds\fR asks the kind of vehicle (1 for a utility vehicle, any other
number for a car), then enters it and shows it with its tax. A utility vehicle
extends the car with its cubic capacity. The program holds each kind in a
variable of its own class, and its operations are bound by that declared
type: the display of a utility vehicle, which is the car's display followed by
the cubic capacity, writes the car's tax (5 per unit of age plus 30 per unit of
fiscal horsepower), without the 0.01 per unit of cubic capacity that
\fBcarswitch\fR(1) adds for the same answers. It teaches inheritance and
static binding.]=])
set(description_fr [=[
\fBcarkinds\fR demande le type de véhicule (1 pour un utilitaire, tout autre
nombre pour une voiture), puis le saisit et l'affiche avec sa taxe. Un
utilitaire étend la voiture de sa cylindrée (le cubage). Le programme tient
chaque type dans une variable de sa propre classe, et ses opérations sont liées
à ce type déclaré\~: l'affichage d'un utilitaire, celui de la voiture suivi du
cubage, écrit la taxe de la voiture (5 par année d'âge plus 30 par cheval
fiscal), sans les 0,01 par unité de cubage que \fBcarswitch\fR(1) ajoute pour
les mêmes réponses. Il enseigne l'héritage et la liaison statique.]=])
set(dialogue [=[
Type de vehicule (1 : utilitaire, autre : normale) : {1}
Saisie d'une voiture :
Marque = {Beta}
Age = {4}
Puissance fiscale = {9}
Cubage : {2000}
Affichage d'une voiture :
Marque = Beta
Age = 4
Puissance fiscale = 9
Taxe =  2.9000000000000000E+002
Cubage : 2000]=])
