// A small grammar for the adapter to hand ANTLR: sums and products of integers.
class CalcParser extends Parser;
expr : mexpr ((PLUS | MINUS) mexpr)* ;
mexpr : atom (STAR atom)* ;
atom : INT ;

class CalcLexer extends Lexer;
WS : (' ' | '\t' | '\n' | '\r') { _ttype = Token.SKIP; } ;
PLUS : '+' ;
MINUS : '-' ;
STAR : '*' ;
INT : ('0'..'9')+ ;
