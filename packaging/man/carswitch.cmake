# The manual page of carswitch, in English and in French (manpage.cmake lays
# both out). In the dialogue, {braces} mark what the user types.
set(summary_en "enter a car or a utility vehicle and show it, with operations dispatched on its class")
set(summary_fr "saisir une voiture ou un utilitaire et l'afficher, avec des opérations choisies selon sa classe")
set(description_en [=[
\fBcarswitch\fR asks the kind of vehicle (1 for a utility vehicle, any other
number for a car), then enters it and shows it with its tax, as
\fBcarkinds\fR(1) does, but holds either kind in one variable declared as a
car. Its operations are dispatched on the object's class, so a utility vehicle
shows its own tax: the car's (5 per unit of age plus 30 per unit of fiscal
horsepower) plus 0.01 per unit of cubic capacity. It teaches polymorphism.]=])
set(description_fr [=[
\fBcarswitch\fR demande le type de véhicule (1 pour un utilitaire, tout autre
nombre pour une voiture), puis le saisit et l'affiche avec sa taxe, comme
\fBcarkinds\fR(1), mais tient l'un ou l'autre dans une seule variable déclarée
comme une voiture. Ses opérations sont choisies selon la classe de l'objet,
si bien qu'un utilitaire affiche sa propre taxe\~: celle de la voiture (5 par
année d'âge plus 30 par cheval fiscal) plus 0,01 par unité de cubage. Il
enseigne le polymorphisme.]=])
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
Taxe =  3.1000000000000000E+002
Cubage : 2000]=])
