class ÿş A { String s = "Ã( â‚ í € ô€€"; }
